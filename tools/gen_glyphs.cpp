// Renders the glyphs of every font size the game uses into one file per size,
// for builds whose GL cannot draw bitmaps (the browser's).
//   gen_glyphs OUTPUT_DIR

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/text.h"
#include "platform/bitmap_font.h"
#include "platform/sdl/font_face.h"
#include "platform/web/glyph_file.h"

namespace {
// Low byte first, keeping the low 16 bits: 300 becomes 2C 01, and -2 becomes FE FF.
void put16(std::vector<uint8_t>* out, long value) {
    out->push_back(static_cast<uint8_t>(value & 0xff));
    out->push_back(static_cast<uint8_t>((value >> 8) & 0xff));
}

// Lays the file out as the magic, three font measures, five 16-bit fields for each character, then
// the pixels of all glyphs in the same order. No offsets are stored: a glyph's pixels begin after
// the width times rows bytes of each glyph before it.
bool writeFont(const std::string& folder, int cellHeight, int averageWidth) {
    FT_Face face = sizedFontFace(cellHeight, averageWidth);
    if (!face) return false;
    BitmapFontMetrics metrics;
    if (!measureBitmapFont(cellHeight, averageWidth, &metrics)) return false;
    std::vector<uint8_t> header(GLYPH_FILE_MAGIC, GLYPH_FILE_MAGIC + 4);
    put16(&header, metrics.cellHeight);
    put16(&header, metrics.ascent);
    put16(&header, metrics.advance);
    std::vector<uint8_t> pixels;
    for (int i = 0; i < FONT_CHARACTER_COUNT; ++i) {
        if (FT_Load_Char(face, FIRST_FONT_CHARACTER + i, GLYPH_LOAD_FLAGS) != 0) {
            // An empty glyph that keeps the columns, as the desktop draws it.
            long fields[] = {0, 0, 0, 0, averageWidth * 64L};
            for (long field : fields) put16(&header, field);
            continue;
        }
        // The face has one glyph slot, which the next FT_Load_Char overwrites, so everything
        // needed is copied out in this round.
        FT_GlyphSlot glyph = face->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        long fields[] = {bitmap.width, bitmap.rows, glyph->bitmap_left, glyph->bitmap_top,
                         glyph->advance.x};
        for (long field : fields) put16(&header, field);
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            for (unsigned x = 0; x < bitmap.width; ++x) {
                pixels.push_back(glyphPixelInked(bitmap, row, x) ? 1 : 0);
            }
        }
    }
    char name[64];
    glyphFileName(cellHeight, averageWidth, name, sizeof name);
    std::string path = folder + "/" + name;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(header.data(), 1, header.size(), file) == header.size() &&
              std::fwrite(pixels.data(), 1, pixels.size(), file) == pixels.size();
    // Closing comes first in the test, so the file is closed even after a failed write, and an
    // error while flushing counts too.
    return std::fclose(file) == 0 && ok;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_glyphs OUTPUT_DIR\n");
        return 2;
    }
    std::error_code error;
    // The error is not looked at here: without the folder, each writeFont fails to open its file
    // and is reported below.
    std::filesystem::create_directories(argv[1], error);
    int failures = 0;
    for (const FontSizes& row : BROWSER_FONT_SIZE_TABLE) {
        const int sizes[2][2] = {{row.smallHeight, row.smallWidth},
                                 {row.largeHeight, row.largeWidth}};
        for (const auto& size : sizes) {
            if (writeFont(argv[1], size[0], size[1])) continue;
            std::fprintf(stderr, "gen_glyphs: cannot write the %d x %d font\n", size[0], size[1]);
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
