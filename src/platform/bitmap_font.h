#pragma once

// Builds 96 display lists, listBase + 0 .. listBase + 95, for the characters
// 32..127 of a bold monospaced "Courier New" whose character cell is
// cellHeight pixels high and whose characters are averageWidth pixels wide.
// Each list draws the glyph as a bitmap with its origin on the baseline and
// moves the raster position on by the glyph's advance. Needs a current GL
// context. Returns false (lists left empty) when no font can be found.
bool buildBitmapFont(unsigned listBase, int cellHeight, int averageWidth);

// What buildBitmapFont makes of a size, in pixels: the cell (ascent plus
// descent) of the glyphs as rendered, the ascent above the baseline and the
// advance of a character. Needs no GL context.
struct BitmapFontMetrics {
    int cellHeight;
    int ascent;
    int advance;
};
bool measureBitmapFont(int cellHeight, int averageWidth, BitmapFontMetrics* metrics);
