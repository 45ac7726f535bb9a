#pragma once
// The game's default pictures, painted from code.

#include <string>

#include "playfield/kinds.h"
#include "raster.h"

// The game's pictures by the texture slot they fill (their rows in
// playfield/catalogue.h), and the desktop icon after them.
constexpr int PictureIcon = TEXTURE_SLOT_COUNT;

struct PictureLayout {
    int slot;  // a TextureSlot, or PictureIcon
    int frameWidth;
    int frameHeight;
    int frames;
    // The frame's size on an 800 x 600 screen, in pixels: the design units.
    float unitsWidth;
    float unitsHeight;
    int subsamples;  // per side of a texel
};

// Texture slots 1 to TEXTURE_SLOT_COUNT - 1 in order, then the icon. Their
// files are the ones Setting.ini names for those slots.
constexpr int PICTURE_COUNT = TEXTURE_SLOT_COUNT;
extern const PictureLayout pictureLayouts[PICTURE_COUNT];

Image paintPicture(const PictureLayout& layout);

// The sizes of the painted icon, in pixels a side; each is painted afresh,
// not scaled from another.
constexpr int ICON_SIZES[] = {16, 32, 48, 64, 128, 256};
PictureLayout iconLayout(int size);
// The same icon as an SVG picture, for any size.
std::string iconSvg();
