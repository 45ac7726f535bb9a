#include "assets/text.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/bitmap_font.h"

unsigned fontBases[MAX_FONTS];
int fontCount;

namespace {
struct FontSize {
    int height, width;
};
FontSize fontSizes[MAX_FONTS];

bool hasFont(int fontSlot) {
    return fontSlot >= 0 && fontSlot < MAX_FONTS && fontBases[fontSlot] != 0;
}
}  // namespace

void createFont(int height, int width) {
    if (fontCount >= MAX_FONTS) return;
    fontBases[fontCount] = createBitmapFont(height, width);
    fontSizes[fontCount] = {height, width};
    ++fontCount;
}

void createFontsForWidth(unsigned screenWidth) {
    for (const FontSizes& row : FONT_SIZE_TABLE) {
        if (row.screenWidth != screenWidth) continue;
        createFont(row.smallHeight, row.smallWidth);
        createFont(row.largeHeight, row.largeWidth);
        return;
    }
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
    if (length > 255) length = 255;
    drawBitmapText(fontBases[fontSlot], x, y, text, length);
}
