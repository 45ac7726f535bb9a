#pragma once
// The browser build's fonts: the glyphs of each size of the font table,
// rendered at build time by tools/gen_glyphs with the desktop's FreeType face
// and sizing, so both builds ink the same pixels.
//
// File layout, little-endian 16-bit signed numbers:
//   "QGLY", cell height, ascent, advance of a character,
//   then per character 32..127: width, rows, left and top of the bitmap from
//   the pen on the baseline (FreeType's bitmap_left and bitmap_top), advance
//   in 1/64 pixel,
//   then per character its rows * width pixels, top row first, 1 inked, 0 not.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/bitmap_font.h"

constexpr char GLYPH_FILE_MAGIC[4] = {'Q', 'G', 'L', 'Y'};

// The file of the font of that size, inside a folder of glyph files.
inline void glyphFileName(int cellHeight, int averageWidth, char* name, size_t size) {
    std::snprintf(name, size, "%dx%d.glyphs", cellHeight, averageWidth);
}

struct FontGlyph {
    int width, rows, left, top;
    float advance;
    size_t firstPixel;  // where its pixels start in GlyphFile::pixels
};

struct GlyphFile {
    int cellHeight, ascent, advance;
    FontGlyph glyphs[FONT_CHARACTER_COUNT];
    std::vector<uint8_t> pixels;
};

// False on a missing, short or damaged file.
bool readGlyphFile(const char* path, GlyphFile* font);

// Where glRasterPos2f(x, y) puts the pen with identity matrices, in window
// pixels: in single precision and in this order, as a desktop GL works it out.
inline void rasterPosition(float x, float y, const int viewport[4], float* penX, float* penY) {
    float halfWidth = viewport[2] * 0.5f, halfHeight = viewport[3] * 0.5f;
    *penX = x * halfWidth + halfWidth + viewport[0];
    *penY = y * halfHeight + halfHeight + viewport[1];
}

// The window pixel of the lower left corner of a glyph drawn with the pen at
// (penX, penY), as glBitmap places it: the pen less the glyph's origin, nudged
// so that a pen a rounding error short of a pixel edge counts as on it, floored.
inline void glyphCorner(float penX, float penY, const FontGlyph& g, int* left, int* bottom) {
    constexpr float BITMAP_EPSILON = 0.0001f;
    *left = static_cast<int>(std::floor(penX + BITMAP_EPSILON + g.left));
    *bottom = static_cast<int>(std::floor(penY + BITMAP_EPSILON + (g.top - g.rows)));
}
