/*
 * Creates the bitmap fonts that suit a screen width and draws printf-style text in them. The width
 * picks a table row, the row's sizes go to createFont, and each font's base and cell size share
 * one slot number. Measuring and drawing both ask hasFont first, so an empty slot measures 0 and
 * draws nothing.
 */
#include "assets/text.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/bitmap_font.h"

namespace {
// The browser's build sets it: its canvas has the width of the device pixels
// it covers.
#ifdef QUORVEX_FONTS_FOR_ANY_WIDTH
constexpr bool FONTS_FOR_ANY_WIDTH = true;
#else
constexpr bool FONTS_FOR_ANY_WIDTH = false;
#endif

struct FontSize {
    int height, width;
};
FontSize fontSizes[MAX_FONTS];

bool hasFont(int fontSlot) {
    return fontSlot >= 0 && fontSlot < MAX_FONTS && media.fontBases[fontSlot] != 0;
}
}  // namespace

// The next free slot is taken, so the order of calls decides the slot numbers; once MAX_FONTS is
// reached the call does nothing.
void createFont(int height, int width) {
    if (media.fontCount >= MAX_FONTS) return;
    media.fontBases[media.fontCount] = createBitmapFont(height, width);
    fontSizes[media.fontCount] = {height, width};
    ++media.fontCount;
}

const FontSizes* fontSizesForWidth(unsigned screenWidth, bool anyWidth) {
    if (!anyWidth) {
        for (const FontSizes& row : FONT_SIZE_TABLE) {
            if (row.screenWidth == screenWidth) return &row;
        }
        return nullptr;
    }
    if (screenWidth == 0) return nullptr;
    // Rows ascend in width, so the last match is the widest that fits: 1366 takes the 1280 row,
    // and 200 keeps this first one.
    const FontSizes* found = &BROWSER_FONT_SIZE_TABLE[0];
    for (const FontSizes& row : BROWSER_FONT_SIZE_TABLE) {
        if (row.screenWidth <= screenWidth) found = &row;
    }
    return found;
}

void createFontsForWidth(unsigned screenWidth) {
    const FontSizes* row = fontSizesForWidth(screenWidth, FONTS_FOR_ANY_WIDTH);
    if (!row) return;
    createFont(row->smallHeight, row->smallWidth);
    createFont(row->largeHeight, row->largeWidth);
}

void replaceFontsForWidth(unsigned screenWidth) {
    media.fontCount = 0;
    for (unsigned& base : media.fontBases) base = 0;
    createFontsForWidth(screenWidth);
}

int fontHeight(int fontSlot) {
    return hasFont(fontSlot) ? fontSizes[fontSlot].height : 0;
}

int textPixelWidth(int fontSlot, const char* text) {
    return hasFont(fontSlot) ? static_cast<int>(std::strlen(text)) * fontSizes[fontSlot].width : 0;
}

void drawText(int fontSlot, float x, float y, const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (length <= 0 || !hasFont(fontSlot)) return;
    // vsnprintf returns the length the whole text would have had, which can exceed what the buffer
    // holds.
    if (length > 255) length = 255;
    drawBitmapText(media.fontBases[fontSlot], x, y, text, length);
}
