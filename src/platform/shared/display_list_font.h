#pragma once
// The bitmap fonts of the back ends whose GL has display lists and glBitmap:
// a font is the first of 96 lists, one per character, and text is drawn by
// calling them. Each such back end builds the lists its own way.

// Fills the lists listBase + 0 .. 95 for the characters 32..127; each draws its
// glyph as a bitmap with its origin on the baseline and moves the raster
// position on by the glyph's advance. False (lists left empty) when no font
// can be found.
bool buildBitmapFont(unsigned listBase, int cellHeight, int averageWidth);
