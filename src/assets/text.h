#pragma once
// Bitmap-font text drawn at a position in normalised device coordinates.

#include "assets/media.h"

// The small and large font of each screen width the game knows: cell height
// and character width in pixels.
struct FontSizes {
    unsigned screenWidth;
    int smallHeight, smallWidth, largeHeight, largeWidth;
};
constexpr FontSizes FONT_SIZE_TABLE[] = {
    {320, 11, 6, 14, 6},    {640, 15, 12, 17, 12},  {800, 17, 14, 18, 14},
    {1024, 20, 18, 25, 18}, {1280, 24, 21, 28, 21},
};
// The browser draws at the device pixels its canvas covers, whatever their
// width, so its table goes on past 1280 in proportion to the width (1280's
// sizes times 1.25, 1.5 and 2) and any width takes the row of the widest
// screen not wider than itself (a width under 320 takes 320's).
constexpr FontSizes BROWSER_FONT_SIZE_TABLE[] = {
    {320, 11, 6, 14, 6},    {640, 15, 12, 17, 12},  {800, 17, 14, 18, 14},  {1024, 20, 18, 25, 18},
    {1280, 24, 21, 28, 21}, {1600, 30, 26, 35, 26}, {1920, 36, 32, 42, 32}, {2560, 48, 42, 56, 42},
};
// The row of the font table for a screen width: the desktop's table knows
// only its own widths, the browser's (anyWidth) every width above 0. Null for
// a width without fonts.
const FontSizes* fontSizesForWidth(unsigned screenWidth, bool anyWidth);

void createFont(int height, int width);
// The cell height of a font and the width of a text in it, in pixels; 0 for a
// slot without a font. The fonts are monospaced.
int fontHeight(int fontSlot);
int textPixelWidth(int fontSlot, const char* text);
// Creates the small (slot 0) and large (slot 1) font for this screen width;
// no font for a width the game does not know (the browser knows them all).
void createFontsForWidth(unsigned screenWidth);
// The fonts of another screen width in slots 0 and 1, for a window whose
// drawing size changed.
void replaceFontsForWidth(unsigned screenWidth);
// printf-style; the text is cut at 255 characters. Uses the current colour.
void drawText(int fontSlot, float x, float y, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
