/*
 * Makes a font from consecutive display lists and draws text by calling them.
 */
#include "platform/shared/display_list_font.h"

#include "platform/bitmap_font.h"
#include "platform/gl.h"

unsigned createBitmapFont(int cellHeight, int averageWidth) {
    unsigned base = glGenLists(FONT_CHARACTER_COUNT);
    if (base != 0) buildBitmapFont(base, cellHeight, averageWidth);
    return base;
}

void drawBitmapText(unsigned font, float x, float y, const char* text, int length) {
    glRasterPos2f(x, y);
    // Character codes then index the lists directly: with 32 first, 'A' (65) calls font + 33.
    glListBase(font - FIRST_FONT_CHARACTER);
    glCallLists(length, GL_UNSIGNED_BYTE, text);
}
