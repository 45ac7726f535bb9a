#include "platform/bitmap_font.h"

#include <cstdio>

#include "platform/gl.h"
#include "platform/shared/display_list_font.h"
#include "platform/win32/win32.h"

namespace {
HFONT createCourierNew(int cellHeight, int averageWidth) {
    // A positive height is the cell height, the width the average character width.
    HFONT font = CreateFontA(cellHeight, averageWidth, 0, 0, FW_BOLD, FALSE, FALSE, FALSE,
                             ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, "Courier New");
    if (!font)
        std::fprintf(stderr, "Quorvex: no font of %d x %d pixels\n", cellHeight, averageWidth);
    return font;
}
}  // namespace

bool buildBitmapFont(unsigned listBase, int cellHeight, int averageWidth) {
    HDC dc = wglGetCurrentDC();
    if (!dc) return false;
    HFONT font = createCourierNew(cellHeight, averageWidth);
    if (!font) return false;
    // The font stays selected and is never deleted: the lists are all that is
    // kept of it.
    SelectObject(dc, font);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    bool built = wglUseFontBitmapsA(dc, FIRST_FONT_CHARACTER, FONT_CHARACTER_COUNT, listBase) != 0;
    // Wine compiles a glyph without pixels (the space) as a bitmap call with no
    // data, which moves the raster position nowhere. Windows moves on by the
    // character's width: the space's list is made again with a one-byte bitmap.
    INT spaceAdvance = 0;
    if (built && GetCharWidth32A(dc, ' ', ' ', &spaceAdvance)) {
        static const GLubyte none = 0;
        glNewList(listBase + (' ' - FIRST_FONT_CHARACTER), GL_COMPILE);
        glBitmap(0, 0, 0.0f, 0.0f, static_cast<GLfloat>(spaceAdvance), 0.0f, &none);
        glEndList();
    }
    glPopClientAttrib();
    if (!built) std::fprintf(stderr, "Quorvex: no bitmap font (error %lu)\n", GetLastError());
    return built;
}

bool measureBitmapFont(int cellHeight, int averageWidth, BitmapFontMetrics* metrics) {
    HFONT font = createCourierNew(cellHeight, averageWidth);
    if (!font) return false;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICA text;
    INT advance = 0;
    bool ok = GetTextMetricsA(dc, &text) && GetCharWidth32A(dc, '0', '0', &advance);
    if (ok) {
        metrics->cellHeight = text.tmHeight;
        metrics->ascent = text.tmAscent;
        metrics->advance = advance;
    }
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(font);
    return ok;
}
