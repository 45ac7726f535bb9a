#pragma once

// Bitmap fonts with the wglUseFontBitmaps contract: a bold monospaced
// "Courier New" whose character cell is cellHeight pixels high and whose
// characters are averageWidth pixels wide, glyphs for the characters 32..127.
constexpr int FIRST_FONT_CHARACTER = 32;
constexpr int FONT_CHARACTER_COUNT = 96;

// Makes a font; needs a current GL context. Returns its handle, 0 when the
// context has no room for it. A font whose face cannot be found keeps its
// handle and draws nothing.
unsigned createBitmapFont(int cellHeight, int averageWidth);

// Draws characters 32..127 of `text` with their origin on the baseline, the
// first at (x, y) in normalised device coordinates, each moved on by the
// advance, in the colour current at the call. Nothing is drawn when (x, y) is
// outside the window; text running past an edge is cut there.
void drawBitmapText(unsigned font, float x, float y, const char* text, int length);

// What a font of that size is, in pixels: the cell (ascent plus descent) of
// the glyphs as rendered, the ascent above the baseline and the advance of a
// character. Needs no GL context.
struct BitmapFontMetrics {
    int cellHeight;
    int ascent;
    int advance;
};
bool measureBitmapFont(int cellHeight, int averageWidth, BitmapFontMetrics* metrics);
