#pragma once
// Bitmap-font text drawn at a position in normalised device coordinates.

constexpr int MAX_FONTS = 8;

extern unsigned fontBases[MAX_FONTS];
extern int fontCount;

void createFont(int height, int width);
// The cell height of a font and the width of a text in it, in pixels; 0 for a
// slot without a font. The fonts are monospaced.
int fontHeight(int fontSlot);
int textPixelWidth(int fontSlot, const char* text);
// Creates the small (slot 0) and large (slot 1) font for this screen width;
// no font for a width the game does not know.
void createFontsForWidth(unsigned screenWidth);
// printf-style; the text is cut at 255 characters. Uses the current colour.
void drawText(int fontSlot, float x, float y, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
