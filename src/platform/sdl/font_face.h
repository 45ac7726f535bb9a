#pragma once
// The FreeType face of the bitmap fonts, sized as Windows sizes a font. Shared
// by the desktop's display-list fonts and the build-time tool that renders the
// browser build's glyph pictures, so both draw the same pixels.

#include <ft2build.h>
#include FT_FREETYPE_H

// Glyphs are loaded with these flags: rendered, one bit a pixel.
constexpr FT_Int32 GLYPH_LOAD_FLAGS = FT_LOAD_RENDER | FT_LOAD_TARGET_MONO;

// The bold monospaced face of cellHeight pixels from the top of the tallest
// glyph to the bottom of the deepest, whose characters are averageWidth pixels
// wide (0 keeps the face's own proportions). NULL, with a message on standard
// error, when no face can be found or the size is unreasonable.
FT_Face sizedFontFace(int cellHeight, int averageWidth);

// Whether pixel x of row `row` (top row first) of a rendered glyph is inked.
bool glyphPixelInked(const FT_Bitmap& bitmap, unsigned row, unsigned x);
