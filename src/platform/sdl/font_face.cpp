#include "platform/sdl/font_face.h"

#include <fontconfig/fontconfig.h>
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <cstdio>

#include "platform/bitmap_font.h"

namespace {

constexpr const char* FONT_PATTERN = "Courier New:bold";
// Keeps a wild size from rendering megabytes of glyphs.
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

}  // namespace

FT_Face sizedFontFace(int cellHeight, int averageWidth) {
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

bool measureBitmapFont(int cellHeight, int averageWidth, BitmapFontMetrics* metrics) {
    FT_Face f = sizedFontFace(cellHeight, averageWidth);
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

bool glyphPixelInked(const FT_Bitmap& bitmap, unsigned row, unsigned x) {
    unsigned stride = static_cast<unsigned>(bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch);
    // A negative pitch means the buffer holds the bottom row first.
    unsigned sourceRow = bitmap.pitch < 0 ? bitmap.rows - 1 - row : row;
    const unsigned char* source = bitmap.buffer + static_cast<size_t>(sourceRow) * stride;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) return (source[x / 8] & (0x80 >> (x % 8))) != 0;
    // Embedded grey strikes ignore the mono target: threshold them.
    if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) return source[x] >= 128;
    return false;
}
