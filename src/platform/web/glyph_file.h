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

#include <cstdio>

constexpr char GLYPH_FILE_MAGIC[4] = {'Q', 'G', 'L', 'Y'};
constexpr int GLYPH_FILE_HEADER_NUMBERS = 3;
constexpr int GLYPH_FILE_GLYPH_NUMBERS = 5;

// The file of the font of that size, inside a folder of glyph files.
inline void glyphFileName(int cellHeight, int averageWidth, char* name, size_t size) {
    std::snprintf(name, size, "%dx%d.glyphs", cellHeight, averageWidth);
}
