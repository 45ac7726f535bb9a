#include "platform/bitmap_font.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/gl.h"
#include "platform/web/glyph_file.h"

// WebGL has neither display lists nor glBitmap: each font is one texture of
// its glyphs, rendered at build time with the desktop's face and sizing, and
// text is a row of quads put on exactly the pixels glBitmap would ink.

namespace {

constexpr const char* GLYPH_FOLDER = "/fonts";
constexpr int MAX_WEB_FONTS = 16;
constexpr int ATLAS_COLUMNS = 16;
constexpr int MAX_GLYPH_SIDE = 1024;
constexpr float BITMAP_EPSILON = 0.0001f;

struct Glyph {
    int width, rows, left, top;
    float advance;
    int atlasX, atlasY;
};

struct WebFont {
    int cellHeight, ascent, advance;
    Glyph glyphs[FONT_CHARACTER_COUNT];
    GLuint texture;
    int atlasWidth, atlasHeight;
};

WebFont fonts[MAX_WEB_FONTS];
int webFontCount = 0;

int nextPowerOfTwo(int value) {
    int power = 1;
    while (power < value) power *= 2;
    return power;
}

bool read16(FILE* file, int* value) {
    int low = std::fgetc(file), high = std::fgetc(file);
    if (low == EOF || high == EOF) return false;
    *value = static_cast<int16_t>(static_cast<uint16_t>(low | high << 8));
    return true;
}

// Reads a glyph file into the font and its glyphs' pixels (one byte each, top
// row first, glyph after glyph). False on a missing or damaged file.
bool readGlyphFile(int cellHeight, int averageWidth, WebFont* font, std::vector<uint8_t>* pixels) {
    char name[64];
    glyphFileName(cellHeight, averageWidth, name, sizeof name);
    char path[96];
    std::snprintf(path, sizeof path, "%s/%s", GLYPH_FOLDER, name);
    FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    char magic[4];
    bool ok = std::fread(magic, 1, 4, file) == 4;
    for (int i = 0; ok && i < 4; ++i) ok = magic[i] == GLYPH_FILE_MAGIC[i];
    ok = ok && read16(file, &font->cellHeight) && read16(file, &font->ascent) &&
         read16(file, &font->advance);
    size_t total = 0;
    for (int i = 0; ok && i < FONT_CHARACTER_COUNT; ++i) {
        Glyph& g = font->glyphs[i];
        int advance64 = 0;
        ok = read16(file, &g.width) && read16(file, &g.rows) && read16(file, &g.left) &&
             read16(file, &g.top) && read16(file, &advance64) && g.width >= 0 &&
             g.width <= MAX_GLYPH_SIDE && g.rows >= 0 && g.rows <= MAX_GLYPH_SIDE;
        g.advance = advance64 / 64.0f;
        total += static_cast<size_t>(g.width) * g.rows;
    }
    if (ok) {
        pixels->resize(total);
        ok = std::fread(pixels->data(), 1, total, file) == total;
    }
    std::fclose(file);
    return ok;
}

// Lays the glyphs out in a grid of equal cells and uploads them as white with
// the ink in alpha, so the current colour tints them as glBitmap's would be.
void uploadAtlas(WebFont* font, const std::vector<uint8_t>& pixels) {
    int cellWidth = 1, cellRows = 1;
    for (const Glyph& g : font->glyphs) {
        if (g.width > cellWidth) cellWidth = g.width;
        if (g.rows > cellRows) cellRows = g.rows;
    }
    int gridRows = (FONT_CHARACTER_COUNT + ATLAS_COLUMNS - 1) / ATLAS_COLUMNS;
    font->atlasWidth = nextPowerOfTwo(ATLAS_COLUMNS * cellWidth);
    font->atlasHeight = nextPowerOfTwo(gridRows * cellRows);
    std::vector<uint8_t> rgba(static_cast<size_t>(font->atlasWidth) * font->atlasHeight * 4, 0);
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
    size_t source = 0;
    for (int i = 0; i < FONT_CHARACTER_COUNT; ++i) {
        Glyph& g = font->glyphs[i];
        g.atlasX = (i % ATLAS_COLUMNS) * cellWidth;
        g.atlasY = (i / ATLAS_COLUMNS) * cellRows;
        for (int row = 0; row < g.rows; ++row) {
            for (int x = 0; x < g.width; ++x, ++source) {
                size_t target =
                    (static_cast<size_t>(g.atlasY + row) * font->atlasWidth + g.atlasX + x) * 4;
                rgba[target + 3] = pixels[source] ? 255 : 0;
            }
        }
    }
    glGenTextures(1, &font->texture);
    glBindTexture(GL_TEXTURE_2D, font->texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, font->atlasWidth, font->atlasHeight, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, rgba.data());
}

}  // namespace

unsigned createBitmapFont(int cellHeight, int averageWidth) {
    if (webFontCount >= MAX_WEB_FONTS) return 0;
    WebFont& font = fonts[webFontCount];
    font = WebFont{};
    std::vector<uint8_t> pixels;
    if (readGlyphFile(cellHeight, averageWidth, &font, &pixels)) {
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        uploadAtlas(&font, pixels);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    } else {
        std::fprintf(stderr, "Quorvex: no font of %d x %d pixels\n", cellHeight, averageWidth);
    }
    return static_cast<unsigned>(++webFontCount);
}

void drawBitmapText(unsigned handle, float x, float y, const char* text, int length) {
    if (handle == 0 || handle > static_cast<unsigned>(webFontCount)) return;
    const WebFont& font = fonts[handle - 1];
    // A raster position outside the window is invalid: glBitmap draws nothing.
    if (font.texture == 0 || !(x >= -1 && x <= 1 && y >= -1 && y <= 1)) return;
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // In single precision and in this order, as a desktop GL places the
    // raster position, so the text lands on the same pixel columns.
    float halfWidth = viewport[2] * 0.5f, halfHeight = viewport[3] * 0.5f;
    float penX = x * halfWidth + halfWidth + viewport[0];
    float penY = y * halfHeight + halfHeight + viewport[1];
    double width = viewport[2], height = viewport[3];
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, font.texture);
    glBegin(GL_QUADS);
    for (int i = 0; i < length; ++i) {
        int index = static_cast<unsigned char>(text[i]) - FIRST_FONT_CHARACTER;
        if (index < 0 || index >= FONT_CHARACTER_COUNT) continue;
        const Glyph& g = font.glyphs[index];
        if (g.width > 0 && g.rows > 0) {
            // glBitmap puts the bitmap's lower left corner at the floor of the
            // pen less the glyph's origin, nudged so that a pen a rounding
            // error short of a pixel edge still counts as on it.
            double left = std::floor(penX + BITMAP_EPSILON + g.left) - viewport[0];
            double bottom = std::floor(penY + BITMAP_EPSILON + (g.top - g.rows)) - viewport[1];
            float x0 = static_cast<float>(left / width * 2 - 1);
            float x1 = static_cast<float>((left + g.width) / width * 2 - 1);
            float y0 = static_cast<float>(bottom / height * 2 - 1);
            float y1 = static_cast<float>((bottom + g.rows) / height * 2 - 1);
            float s0 = static_cast<float>(g.atlasX) / font.atlasWidth;
            float s1 = static_cast<float>(g.atlasX + g.width) / font.atlasWidth;
            float tTop = static_cast<float>(g.atlasY) / font.atlasHeight;
            float tBottom = static_cast<float>(g.atlasY + g.rows) / font.atlasHeight;
            glTexCoord2f(s0, tBottom);
            glVertex2f(x0, y0);
            glTexCoord2f(s0, tTop);
            glVertex2f(x0, y1);
            glTexCoord2f(s1, tTop);
            glVertex2f(x1, y1);
            glTexCoord2f(s1, tBottom);
            glVertex2f(x1, y0);
        }
        penX += g.advance;
    }
    glEnd();
    // Every caller draws text with texturing off.
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
}

bool measureBitmapFont(int cellHeight, int averageWidth, BitmapFontMetrics* metrics) {
    WebFont font{};
    std::vector<uint8_t> pixels;
    if (!readGlyphFile(cellHeight, averageWidth, &font, &pixels)) return false;
    *metrics = BitmapFontMetrics{font.cellHeight, font.ascent, font.advance};
    return true;
}
