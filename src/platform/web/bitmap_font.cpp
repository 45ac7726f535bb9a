/*
 * Keeps each font size in a fixed table and names it by its slot plus one, so that 0 can mean no
 * font. createBitmapFont reads a glyph file and packs the glyphs into one atlas texture;
 * drawBitmapText finds each glyph's corner in window pixels, then converts it back to clip
 * coordinates for a textured quad. measureBitmapFont reads the same file but touches neither the
 * table nor GL, so it needs no font made first.
 */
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

struct WebFont {
    int cellHeight, averageWidth;  // as asked for
    // Kept after the upload, because drawing needs each glyph's size and advance.
    GlyphFile file;
    int atlasX[FONT_CHARACTER_COUNT], atlasY[FONT_CHARACTER_COUNT];
    // Stays 0 when the glyph file could not be read; drawing checks for that.
    GLuint texture;
    int atlasWidth, atlasHeight;
};

WebFont fonts[MAX_WEB_FONTS];
int webFontCount = 0;

// Gives the smallest power of two not below value: 96 becomes 128, 128 stays, and anything up to 1
// gives 1.
int nextPowerOfTwo(int value) {
    int power = 1;
    while (power < value) power *= 2;
    return power;
}

bool readFont(int cellHeight, int averageWidth, GlyphFile* file) {
    char name[64];
    glyphFileName(cellHeight, averageWidth, name, sizeof name);
    char path[96];
    std::snprintf(path, sizeof path, "%s/%s", GLYPH_FOLDER, name);
    return readGlyphFile(path, file);
}

// Lays the glyphs out in a grid of equal cells and uploads them as white with
// the ink in alpha, so the current colour tints them as glBitmap's would be.
void uploadAtlas(WebFont* font) {
    // Starting at 1 keeps the texture from having a zero side even if no glyph has ink.
    int cellWidth = 1, cellRows = 1;
    for (const FontGlyph& g : font->file.glyphs) {
        if (g.width > cellWidth) cellWidth = g.width;
        if (g.rows > cellRows) cellRows = g.rows;
    }
    // Rounds up so that a partly filled last row still gets space: 96 glyphs in 16 columns need
    // (96 + 15) / 16 = 6 rows.
    int gridRows = (FONT_CHARACTER_COUNT + ATLAS_COLUMNS - 1) / ATLAS_COLUMNS;
    font->atlasWidth = nextPowerOfTwo(ATLAS_COLUMNS * cellWidth);
    font->atlasHeight = nextPowerOfTwo(gridRows * cellRows);
    std::vector<uint8_t> rgba(static_cast<size_t>(font->atlasWidth) * font->atlasHeight * 4, 0);
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
    for (int i = 0; i < FONT_CHARACTER_COUNT; ++i) {
        const FontGlyph& g = font->file.glyphs[i];
        font->atlasX[i] = (i % ATLAS_COLUMNS) * cellWidth;
        font->atlasY[i] = (i / ATLAS_COLUMNS) * cellRows;
        // One byte per pixel, rows packed without padding at this glyph's own width, not the
        // cell's.
        const uint8_t* source = font->file.pixels.data() + g.firstPixel;
        for (int row = 0; row < g.rows; ++row) {
            for (int x = 0; x < g.width; ++x) {
                size_t target = (static_cast<size_t>(font->atlasY[i] + row) * font->atlasWidth +
                                 font->atlasX[i] + x) *
                                4;
                rgba[target + 3] = source[row * g.width + x] ? 255 : 0;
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
    // A size made before (the canvas went back to an earlier width) is reused.
    for (int i = 0; i < webFontCount; ++i) {
        if (fonts[i].cellHeight == cellHeight && fonts[i].averageWidth == averageWidth) {
            return static_cast<unsigned>(i + 1);
        }
    }
    // Slots are not given back, so a new size beyond the last slot gets 0, which drawBitmapText
    // ignores.
    if (webFontCount >= MAX_WEB_FONTS) return 0;
    WebFont& font = fonts[webFontCount];
    font = WebFont{};
    font.cellHeight = cellHeight;
    font.averageWidth = averageWidth;
    // A failed read still uses up the slot: asking for that size again finds it above, without
    // another read or message.
    if (readFont(cellHeight, averageWidth, &font.file)) {
        // The upload binds its own texture, so the caller's binding is saved and restored around
        // it.
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        uploadAtlas(&font);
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
    float penX, penY;
    // From here the pen is in window pixels, which include the viewport's origin.
    rasterPosition(x, y, viewport, &penX, &penY);
    double width = viewport[2], height = viewport[3];
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, font.texture);
    glBegin(GL_QUADS);
    for (int i = 0; i < length; ++i) {
        // Characters outside the font are skipped without moving the pen.
        int index = static_cast<unsigned char>(text[i]) - FIRST_FONT_CHARACTER;
        if (index < 0 || index >= FONT_CHARACTER_COUNT) continue;
        const FontGlyph& g = font.file.glyphs[index];
        if (g.width > 0 && g.rows > 0) {
            int corner[2];
            glyphCorner(penX, penY, g, &corner[0], &corner[1]);
            // Taking off the viewport origin and scaling to -1..1 makes GL's viewport transform
            // land on the same pixels: in a viewport 800 wide, left = 200 gives 200 / 800 * 2 - 1
            // = -0.5.
            double left = corner[0] - viewport[0], bottom = corner[1] - viewport[1];
            float x0 = static_cast<float>(left / width * 2 - 1);
            float x1 = static_cast<float>((left + g.width) / width * 2 - 1);
            float y0 = static_cast<float>(bottom / height * 2 - 1);
            float y1 = static_cast<float>((bottom + g.rows) / height * 2 - 1);
            int atlasX = font.atlasX[index], atlasY = font.atlasY[index];
            float s0 = static_cast<float>(atlasX) / font.atlasWidth;
            float s1 = static_cast<float>(atlasX + g.width) / font.atlasWidth;
            // The glyph's first row was uploaded at the lower t, so tTop goes with the upper edge
            // y1; swapping them would turn the text upside down.
            float tTop = static_cast<float>(atlasY) / font.atlasHeight;
            float tBottom = static_cast<float>(atlasY + g.rows) / font.atlasHeight;
            glTexCoord2f(s0, tBottom);
            glVertex2f(x0, y0);
            glTexCoord2f(s0, tTop);
            glVertex2f(x0, y1);
            glTexCoord2f(s1, tTop);
            glVertex2f(x1, y1);
            glTexCoord2f(s1, tBottom);
            glVertex2f(x1, y0);
        }
        // Outside the ink test, so a blank glyph such as a space still moves the pen.
        penX += g.advance;
    }
    glEnd();
    // Every caller draws text with texturing off.
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
}

bool measureBitmapFont(int cellHeight, int averageWidth, BitmapFontMetrics* metrics) {
    GlyphFile file;
    if (!readFont(cellHeight, averageWidth, &file)) return false;
    *metrics = BitmapFontMetrics{file.cellHeight, file.ascent, file.advance};
    return true;
}
