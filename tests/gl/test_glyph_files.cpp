// The browser build draws text from the glyph files of tools/gen_glyphs,
// placed by the rule of glyph_file.h. The desktop's glBitmap text must ink
// exactly those pixels, for every character of every font size the game uses,
// or the two builds' text would differ.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "assets/text.h"
#include "gl_window.h"
#include "platform/gl.h"
#include "platform/web/glyph_file.h"

namespace {

// Window pixels, bottom row first, as glReadPixels gives them.
std::vector<bool> inkedPixels() {
    std::vector<uint8_t> rgb(GL_TEST_WIDTH * GL_TEST_HEIGHT * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, GL_TEST_WIDTH, GL_TEST_HEIGHT, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    std::vector<bool> ink(GL_TEST_WIDTH * GL_TEST_HEIGHT);
    for (size_t i = 0; i < ink.size(); ++i) ink[i] = rgb[3 * i] || rgb[3 * i + 1] || rgb[3 * i + 2];
    return ink;
}

// What the glyph file says `text` inks with its pen starting at (x, y).
std::vector<bool> predictedPixels(const GlyphFile& file, float x, float y,
                                  const std::string& text) {
    std::vector<bool> ink(GL_TEST_WIDTH * GL_TEST_HEIGHT);
    const int viewport[4] = {0, 0, GL_TEST_WIDTH, GL_TEST_HEIGHT};
    float penX, penY;
    rasterPosition(x, y, viewport, &penX, &penY);
    for (char c : text) {
        const FontGlyph& g = file.glyphs[static_cast<unsigned char>(c) - FIRST_FONT_CHARACTER];
        int left, bottom;
        glyphCorner(penX, penY, g, &left, &bottom);
        for (int row = 0; row < g.rows; ++row) {
            for (int column = 0; column < g.width; ++column) {
                int wx = left + column, wy = bottom + g.rows - 1 - row;
                if (wx < 0 || wx >= GL_TEST_WIDTH || wy < 0 || wy >= GL_TEST_HEIGHT) continue;
                if (file.pixels[g.firstPixel + row * g.width + column]) {
                    ink[wy * GL_TEST_WIDTH + wx] = true;
                }
            }
        }
        penX += g.advance;
    }
    return ink;
}

// The desktop's fonts are created over the game's own font table, which is
// put back afterwards for the other tests of the run.
class GlyphFilesAgainstGlBitmap : public testing::Test {
protected:
    void SetUp() override {
        ensureGlWindow();
        glViewport(0, 0, GL_TEST_WIDTH, GL_TEST_HEIGHT);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        std::memcpy(savedBases, media.fontBases, sizeof savedBases);
        savedCount = media.fontCount;
    }

    void TearDown() override {
        std::memcpy(media.fontBases, savedBases, sizeof savedBases);
        media.fontCount = savedCount;
    }

    // Draws `text` with the desktop's font 0 and counts the pixels where it
    // differs from what the glyph file predicts.
    static int differingPixels(const GlyphFile& file, float x, float y, const std::string& text) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor3ub(255, 255, 255);
        drawText(0, x, y, "%s", text.c_str());
        std::vector<bool> drawn = inkedPixels();
        std::vector<bool> predicted = predictedPixels(file, x, y, text);
        int differing = 0;
        for (size_t i = 0; i < drawn.size(); ++i) differing += drawn[i] != predicted[i];
        return differing;
    }

private:
    unsigned savedBases[MAX_FONTS];
    int savedCount = 0;
};

TEST_F(GlyphFilesAgainstGlBitmap, InkWhatTheDesktopFontsInkForEveryCharacterAndSize) {
    // Pens on and off whole pixels, where the rounding rule matters.
    const float starts[][2] = {{-0.95f, 0.5f}, {-0.925f, 0.9125f}, {0.4f, -0.3f}};
    for (const FontSizes& row : BROWSER_FONT_SIZE_TABLE) {
        const int sizes[2][2] = {{row.smallHeight, row.smallWidth},
                                 {row.largeHeight, row.largeWidth}};
        for (const auto& size : sizes) {
            char name[64];
            glyphFileName(size[0], size[1], name, sizeof name);
            SCOPED_TRACE(name);
            GlyphFile file;
            ASSERT_TRUE(
                readGlyphFile((std::string(QUORVEX_GLYPH_DIR) + "/" + name).c_str(), &file));
            media.fontCount = 0;
            createFont(size[0], size[1]);
            for (int first = 0; first < FONT_CHARACTER_COUNT; first += 16) {
                std::string text;
                for (int c = first; c < first + 16; ++c) {
                    text += static_cast<char>(FIRST_FONT_CHARACTER + c);
                }
                for (const auto& start : starts) {
                    SCOPED_TRACE(testing::Message()
                                 << "\"" << text << "\" at " << start[0] << ", " << start[1]);
                    EXPECT_EQ(differingPixels(file, start[0], start[1], text), 0);
                }
            }
        }
    }
}

// Pens at every sub-pixel offset, and where the game writes its own texts: the
// rounding of the pen must come out as glBitmap's everywhere.
TEST_F(GlyphFilesAgainstGlBitmap, ArePlacedWhereGlBitmapPutsThemFromAnyPen) {
    GlyphFile file;
    ASSERT_TRUE(readGlyphFile(QUORVEX_GLYPH_DIR "/17x14.glyphs", &file));
    media.fontCount = 0;
    createFont(17, 14);
    std::vector<std::pair<float, float>> pens = {
        {-0.925f, 0.9125f}, {-0.3f, 0.9125f},     {0.4f, 0.9125f},       // the HUD
        {-0.125f, 0.35f},   {-0.45f, 0.25f},      {0.25f, 0.2f},         // the panels
        {-0.19f, -0.96f},   {-0.8475f, -0.3625f}, {0.1625f, -0.8125f}};  // footer, labels
    for (int k = 0; k < 120; ++k) pens.push_back({-0.9f + k * 0.0013f, -0.5f + k * 0.0017f});
    for (const auto& [x, y] : pens) {
        SCOPED_TRACE(testing::Message() << "pen at " << x << ", " << y);
        EXPECT_EQ(differingPixels(file, x, y, "H|g"), 0);
    }
}

TEST(GlyphFiles, ADamagedFileIsRefused) {
    std::string good = std::string(QUORVEX_GLYPH_DIR) + "/17x14.glyphs";
    FILE* in = std::fopen(good.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    std::vector<char> bytes(1 << 16);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), in));
    std::fclose(in);
    const struct {
        const char* what;
        size_t keep;
        bool extra;
    } cases[] = {{"cut in its header", 20, false},
                 {"cut in its pixels", bytes.size() - 1, false},
                 {"with bytes after its pixels", bytes.size(), true}};
    std::string path = testing::TempDir() + "damaged.glyphs";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FILE* out = std::fopen(path.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::fwrite(bytes.data(), 1, c.keep, out);
        if (c.extra) std::fputc(0, out);
        std::fclose(out);
        GlyphFile file;
        EXPECT_FALSE(readGlyphFile(path.c_str(), &file));
    }
    GlyphFile file;
    EXPECT_TRUE(readGlyphFile(good.c_str(), &file));
    EXPECT_FALSE(readGlyphFile((std::string(QUORVEX_GLYPH_DIR) + "/none.glyphs").c_str(), &file));
}

}  // namespace
