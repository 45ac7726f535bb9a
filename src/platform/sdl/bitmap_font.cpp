#include "platform/bitmap_font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/gl.h"

namespace {

constexpr const char* FONT_PATTERN = "Courier New:bold";
constexpr int FIRST_CHARACTER = 32;
constexpr int CHARACTER_COUNT = 96;
// Keeps a wild size from rendering megabytes of glyphs into display lists.
constexpr int MAX_FONT_PIXELS = 1024;

FT_Library library = nullptr;
FT_Face face = nullptr;
bool faceLookedUp = false;

// Looking the font up costs a fontconfig pass; do it once per run.
FT_Face openFontFace() {
    if (faceLookedUp) return face;
    faceLookedUp = true;
    if (FT_Init_FreeType(&library) != 0) {
        std::fprintf(stderr, "Quorvex: cannot start FreeType\n");
        return nullptr;
    }
    FcConfig* config = FcInitLoadConfigAndFonts();
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(FONT_PATTERN));
    FcPattern* match = nullptr;
    if (config && pattern) {
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        match = FcFontMatch(config, pattern, &result);
    }
    FcChar8* file = nullptr;
    int index = 0;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        if (FT_New_Face(library, reinterpret_cast<const char*>(file), index, &face) != 0) {
            face = nullptr;
        }
    }
    if (face && !FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        face = nullptr;
    }
    if (!face) std::fprintf(stderr, "Quorvex: no font found for \"%s\"\n", FONT_PATTERN);
    if (match) FcPatternDestroy(match);
    if (pattern) FcPatternDestroy(pattern);
    if (config) FcConfigDestroy(config);
    return face;
}

// Windows sizes a font by its cell (ascent plus descent, from the OS/2 table
// when the font has one) and its average character width; FreeType scales by
// the em, so both are converted. The axes scale independently, which is how a
// 17 x 14 font comes out wide.
struct FaceUnits {
    long ascent, descent, averageWidth;
};

FaceUnits faceUnits(FT_Face f) {
    FaceUnits units = {f->ascender, -f->descender, f->max_advance_width};
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF) {
        if (os2->usWinAscent + os2->usWinDescent > 0) {
            units.ascent = os2->usWinAscent;
            units.descent = os2->usWinDescent;
        }
        if (os2->xAvgCharWidth > 0) units.averageWidth = os2->xAvgCharWidth;
    }
    return units;
}

FT_Face sizedFace(int cellHeight, int averageWidth) {
    if (cellHeight <= 0 || cellHeight > MAX_FONT_PIXELS || averageWidth < 0 ||
        averageWidth > MAX_FONT_PIXELS) {
        std::fprintf(stderr, "Quorvex: no font of %d x %d pixels\n", cellHeight, averageWidth);
        return nullptr;
    }
    FT_Face f = openFontFace();
    if (!f) return nullptr;
    FaceUnits units = faceUnits(f);
    if (units.ascent + units.descent <= 0 || units.averageWidth <= 0) return nullptr;
    double em = f->units_per_EM;
    double yPixels = cellHeight * em / static_cast<double>(units.ascent + units.descent);
    // A width of 0 keeps the face's own proportions, as on Windows.
    double xPixels =
        averageWidth > 0 ? averageWidth * em / static_cast<double>(units.averageWidth) : yPixels;
    if (FT_Set_Char_Size(f, std::lround(xPixels * 64), std::lround(yPixels * 64), 72, 72) != 0) {
        std::fprintf(stderr, "Quorvex: cannot size the font to %d x %d pixels\n", cellHeight,
                     averageWidth);
        return nullptr;
    }
    return f;
}

constexpr FT_Int32 GLYPH_LOAD_FLAGS = FT_LOAD_RENDER | FT_LOAD_TARGET_MONO;

// glBitmap wants one bit a pixel, most significant first, bottom row first.
void packGlyphRows(const FT_Bitmap& bitmap, std::vector<uint8_t>* bits) {
    unsigned rowBytes = (bitmap.width + 7) / 8;
    bits->assign(static_cast<size_t>(rowBytes) * bitmap.rows + 1, 0);
    unsigned stride = static_cast<unsigned>(bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch);
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        // A negative pitch means the buffer holds the bottom row first.
        unsigned sourceRow = bitmap.pitch < 0 ? bitmap.rows - 1 - row : row;
        const uint8_t* source = bitmap.buffer + static_cast<size_t>(sourceRow) * stride;
        uint8_t* target = bits->data() + static_cast<size_t>(bitmap.rows - 1 - row) * rowBytes;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
            for (unsigned i = 0; i < rowBytes; ++i) target[i] = source[i];
        } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            // Embedded grey strikes ignore the mono target: threshold them.
            for (unsigned x = 0; x < bitmap.width; ++x) {
                if (source[x] >= 128) target[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
            }
        }
    }
}

}  // namespace

bool measureBitmapFont(int cellHeight, int averageWidth, BitmapFontMetrics* metrics) {
    FT_Face f = sizedFace(cellHeight, averageWidth);
    if (!f) return false;
    FaceUnits units = faceUnits(f);
    // Hinting renders at a whole number of pixels to the em.
    double pixelsPerUnit = f->size->metrics.y_ppem / static_cast<double>(f->units_per_EM);
    metrics->cellHeight =
        static_cast<int>(std::lround((units.ascent + units.descent) * pixelsPerUnit));
    metrics->ascent = static_cast<int>(std::lround(units.ascent * pixelsPerUnit));
    metrics->advance = averageWidth;
    if (FT_Load_Char(f, '0', GLYPH_LOAD_FLAGS) == 0) {
        metrics->advance = static_cast<int>((f->glyph->advance.x + 32) >> 6);
    }
    return true;
}

bool buildBitmapFont(unsigned listBase, int cellHeight, int averageWidth) {
    FT_Face f = sizedFace(cellHeight, averageWidth);
    if (!f) return false;
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    std::vector<uint8_t> bits;
    for (int i = 0; i < CHARACTER_COUNT; ++i) {
        glNewList(listBase + i, GL_COMPILE);
        if (FT_Load_Char(f, FIRST_CHARACTER + i, GLYPH_LOAD_FLAGS) == 0) {
            FT_GlyphSlot glyph = f->glyph;
            packGlyphRows(glyph->bitmap, &bits);
            int rows = static_cast<int>(glyph->bitmap.rows);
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
