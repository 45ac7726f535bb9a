#include "assets/text.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/bitmap_font.h"
#include "platform/gl.h"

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
    unsigned base = glGenLists(96);
    fontBases[fontCount] = base;
    fontSizes[fontCount] = {height, width};
    if (base != 0) buildBitmapFont(base, height, width);
    ++fontCount;
}

void createFontsForWidth(unsigned screenWidth) {
    struct FontSizes {
        unsigned screenWidth;
        int smallHeight, smallWidth, largeHeight, largeWidth;
    };
    static const FontSizes table[] = {
        {320, 11, 6, 14, 6},    {640, 15, 12, 17, 12},  {800, 17, 14, 18, 14},
        {1024, 20, 18, 25, 18}, {1280, 24, 21, 28, 21},
    };
    for (const FontSizes& row : table) {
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
    glRasterPos2f(x, y);
    glListBase(fontBases[fontSlot] - 32);
    glCallLists(length, GL_UNSIGNED_BYTE, text);
}
