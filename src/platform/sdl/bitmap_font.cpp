/*
 * Compiles one OpenGL display list per character, numbered upward from listBase, from a FreeType
 * face of the requested size. Each glyph is rendered, repacked into a shared bit buffer and
 * recorded as a glBitmap call whose advance moves the raster position to the next character. A GL
 * context must be current.
 */
#include "platform/bitmap_font.h"

#include <cstdint>
#include <vector>

#include "platform/gl.h"
#include "platform/sdl/font_face.h"
#include "platform/shared/display_list_font.h"

namespace {

// glBitmap wants one bit a pixel, most significant first, bottom row first.
void packGlyphRows(const FT_Bitmap& bitmap, std::vector<uint8_t>* bits) {
    unsigned rowBytes = (bitmap.width + 7) / 8;
    // Clearing matters because the loop only sets bits and the buffer is reused; the extra byte
    // keeps it non-empty for a blank glyph.
    bits->assign(static_cast<size_t>(rowBytes) * bitmap.rows + 1, 0);
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        uint8_t* target = bits->data() + static_cast<size_t>(bitmap.rows - 1 - row) * rowBytes;
        for (unsigned x = 0; x < bitmap.width; ++x) {
            if (glyphPixelInked(bitmap, row, x)) {
                target[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
            }
        }
    }
}

}  // namespace

bool buildBitmapFont(unsigned listBase, int cellHeight, int averageWidth) {
    FT_Face f = sizedFontFace(cellHeight, averageWidth);
    if (!f) return false;
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // Rows are packed to whole bytes, so a 10-pixel row takes 2; a larger alignment would misread
    // them.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    std::vector<uint8_t> bits;
    for (int i = 0; i < FONT_CHARACTER_COUNT; ++i) {
        glNewList(listBase + i, GL_COMPILE);
        if (FT_Load_Char(f, FIRST_FONT_CHARACTER + i, GLYPH_LOAD_FLAGS) == 0) {
            FT_GlyphSlot glyph = f->glyph;
            packGlyphRows(glyph->bitmap, &bits);
            int rows = static_cast<int>(glyph->bitmap.rows);
            // The origin sits on the baseline: 12 rows with bitmap_top 10 put 2 below it. Advances
            // are in 64ths, so 640 moves 10 pixels.
            glBitmap(static_cast<GLsizei>(glyph->bitmap.width), rows,
                     static_cast<GLfloat>(-glyph->bitmap_left),
                     static_cast<GLfloat>(rows - glyph->bitmap_top), glyph->advance.x / 64.0f, 0.0f,
                     bits.data());
        } else {
            // Keeps the text after a broken glyph in its columns.
            static const uint8_t none = 0;
            glBitmap(0, 0, 0.0f, 0.0f, static_cast<GLfloat>(averageWidth), 0.0f, &none);
        }
        glEndList();
    }
    glPopClientAttrib();
    return true;
}
