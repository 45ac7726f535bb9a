#pragma once
// Bitmap-font text drawn at a position in normalised device coordinates.

constexpr int MAX_FONTS = 8;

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
