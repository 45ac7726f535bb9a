/*
 * Loads a glyph file in one forward pass: magic, font measures, the table of glyphs, then their
 * pixels in one block. A single flag carries failure along, so the first bad read skips the rest
 * and the file is still closed.
 */
#include "platform/web/glyph_file.h"

namespace {
// Keeps a damaged file from asking for a huge glyph.
constexpr int MAX_GLYPH_SIDE = 1024;

// Low byte first, sign kept: bytes FE FF give -2.
bool read16(FILE* file, int* value) {
    int low = std::fgetc(file), high = std::fgetc(file);
    if (low == EOF || high == EOF) return false;
    *value = static_cast<int16_t>(static_cast<uint16_t>(low | high << 8));
    return true;
}
}  // namespace

bool readGlyphFile(const char* path, GlyphFile* font) {
    FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    char magic[4];
    bool ok = std::fread(magic, 1, 4, file) == 4;
    for (int i = 0; ok && i < 4; ++i) ok = magic[i] == GLYPH_FILE_MAGIC[i];
    ok = ok && read16(file, &font->cellHeight) && read16(file, &font->ascent) &&
         read16(file, &font->advance);
    size_t total = 0;
    for (int i = 0; ok && i < FONT_CHARACTER_COUNT; ++i) {
        FontGlyph& g = font->glyphs[i];
        int advance64 = 0;
        ok = read16(file, &g.width) && read16(file, &g.rows) && read16(file, &g.left) &&
             read16(file, &g.top) && read16(file, &advance64) && g.width >= 0 &&
             g.width <= MAX_GLYPH_SIDE && g.rows >= 0 && g.rows <= MAX_GLYPH_SIDE;
        g.advance = advance64 / 64.0f;
        // Pixels lie back to back in glyph order: after a first glyph of 8 x 10, the second starts
        // at 80.
        g.firstPixel = total;
        total += static_cast<size_t>(g.width) * g.rows;
    }
    if (ok) {
        font->pixels.resize(total);
        // A byte left over fails the load, as a missing one does.
        ok = std::fread(font->pixels.data(), 1, total, file) == total && std::fgetc(file) == EOF;
    }
    std::fclose(file);
    return ok;
}
