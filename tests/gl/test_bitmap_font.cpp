/*
 * Draws text with the game's bitmap fonts into a real GL window and judges it by the pixels read
 * back. A test creates a font, draws at a point in clip coordinates, and findInk reduces the back
 * buffer to a count and a bounding box that is compared with the cell, baseline and advance. The
 * fixture starts from black with no fonts, so the first font created is number 0, and gives the
 * shared font list back afterwards. A test that draws more than once must clear the screen in
 * between, or the ink adds up.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "assets/text.h"
#include "gl_window.h"
#include "platform/bitmap_font.h"
#include "platform/gl.h"

namespace {

// Non-black pixels of the back buffer, in window pixels with (0, 0) at the
// top left, as a player sees them.
struct Ink {
    int count = 0;
    // The box starts inside out, so the first ink pixel sets all four edges; with no ink, right
    // and bottom stay at -1.
    int left = GL_TEST_WIDTH, right = -1, top = GL_TEST_HEIGHT, bottom = -1;
    int offColour = 0;  // ink pixels not in the expected colour
};

Ink findInk(uint8_t r = 255, uint8_t g = 255, uint8_t b = 255) {
    std::vector<uint8_t> rgb(GL_TEST_WIDTH * GL_TEST_HEIGHT * 3);
    // Rows are read without padding, as the index below assumes; the default alignment of 4 could
    // pad rows of 3-byte pixels.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, GL_TEST_WIDTH, GL_TEST_HEIGHT, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    Ink ink;
    for (int row = 0; row < GL_TEST_HEIGHT; ++row) {
        for (int x = 0; x < GL_TEST_WIDTH; ++x) {
            const uint8_t* p = &rgb[(row * GL_TEST_WIDTH + x) * 3];
            if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
            // GL returns the bottom row first, so the row is flipped to count from the top.
            int y = GL_TEST_HEIGHT - 1 - row;
            ++ink.count;
            if (p[0] != r || p[1] != g || p[2] != b) ++ink.offColour;
            if (x < ink.left) ink.left = x;
            if (x > ink.right) ink.right = x;
            if (y < ink.top) ink.top = y;
            if (y > ink.bottom) ink.bottom = y;
        }
    }
    return ink;
}

// Where the next character would start, in window pixels: drawing a bitmap glyph moves the raster
// position by its advance.
float rasterX() {
    GLfloat position[4];
    glGetFloatv(GL_CURRENT_RASTER_POSITION, position);
    return position[0];
}

void clearScreen() {
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Identity matrices make the coordinates given to drawText plain clip coordinates, and with
// texturing and blending off the pixels keep the exact colour set.
class BitmapText : public ::testing::Test {
protected:
    void SetUp() override {
        ensureGlWindow();
        glViewport(0, 0, GL_TEST_WIDTH, GL_TEST_HEIGHT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        glColor3ub(255, 255, 255);
        clearScreen();
        std::memcpy(savedBases, media.fontBases, sizeof savedBases);
        savedCount = media.fontCount;
        media.fontCount = 0;
    }
    // Later tests of the same process draw frames with whatever fonts exist.
    void TearDown() override {
        std::memcpy(media.fontBases, savedBases, sizeof savedBases);
        media.fontCount = savedCount;
    }
    unsigned savedBases[MAX_FONTS];
    int savedCount;
};

// (-0.5, 0) is the window pixel corner (200, 300): the baseline runs along the
// top edge of row 300, so a glyph standing on it ends in row 299.
constexpr float X = -0.5f, Y = 0.0f;
// In the 800 x 600 window, (-0.5 + 1) / 2 * 800 = 200 and (1 - 0) / 2 * 600 = 300.
constexpr int BASELINE_ROW = 300, START_COLUMN = 200;

TEST_F(BitmapText, StandsOnTheBaselineAtItsPointInTheColourSetBefore) {
    createFont(17, 14);
    glColor3ub(255, 128, 0);
    drawText(0, X, Y, "H");
    glColor3ub(0, 0, 255);  // too late: the colour was taken with the position
    Ink ink = findInk(255, 128, 0);
    ASSERT_GT(ink.count, 0);
    EXPECT_EQ(ink.offColour, 0);
    EXPECT_EQ(ink.bottom, BASELINE_ROW - 1);
    EXPECT_GE(ink.left, START_COLUMN);
    // The stem must begin in the left half of the 14-pixel cell, columns 200 to 206.
    EXPECT_LT(ink.left, START_COLUMN + 14 / 2) << "the left stem";
    EXPECT_LT(ink.right, START_COLUMN + 14);
    // A 17-pixel cell standing on row 299 reaches up to row 283 at most, which is still inside
    // this bound.
    EXPECT_GE(ink.top, BASELINE_ROW - 17);
}

// Counts inked pixels from (x0, y0), moving by (dx, dy) each step; the two helpers below add 1 to
// the steps because the box edges are inclusive.
int inkAlong(int x0, int y0, int dx, int dy, int steps) {
    int count = 0;
    for (int i = 0; i < steps; ++i) {
        Rgba p = readPixel(x0 + i * dx, y0 + i * dy);
        if (p.r || p.g || p.b) ++count;
    }
    return count;
}
int inkInRow(const Ink& box, int y) {
    return inkAlong(box.left, y, 1, 0, box.right - box.left + 1);
}
int inkInColumn(const Ink& box, int x) {
    return inkAlong(x, box.top, 0, 1, box.bottom - box.top + 1);
}

TEST_F(BitmapText, GlyphsAreUprightAndNotMirrored) {
    createFont(25, 18);
    drawText(0, X, Y, "L");
    Ink l = findInk();
    // Comparing opposite edges of the box catches a flip: an upside-down L would have its long
    // foot in the top row.
    EXPECT_GT(inkInRow(l, l.bottom), inkInRow(l, l.top)) << "the foot of the L is at the bottom";
    EXPECT_GT(inkInColumn(l, l.left), inkInColumn(l, l.right)) << "its stem is on the left";
    clearScreen();
    drawText(0, X, Y, "T");
    Ink t = findInk();
    EXPECT_GT(inkInRow(t, t.top), inkInRow(t, t.bottom)) << "the bar of the T is at the top";
}

TEST_F(BitmapText, EveryCharacterAdvancesByTheWidthAndSpaceDrawsNothing) {
    createFont(17, 14);
    drawText(0, X, Y, "H");
    Ink alone = findInk();
    clearScreen();
    drawText(0, X, Y, "   H");
    Ink afterSpaces = findInk();
    // Three spaces of 14 pixels shift the H by 42 columns.
    EXPECT_EQ(afterSpaces.left, alone.left + 3 * 14);
    EXPECT_EQ(afterSpaces.count, alone.count) << "spaces leave no ink";

    for (int c = 32; c <= 127; ++c) {
        SCOPED_TRACE(c);
        clearScreen();
        char text[2] = {static_cast<char>(c), 0};
        // The character goes in through "%s" because a lone '%' used as the format would not be
        // printed as text.
        drawText(0, X, Y, "%s", text);
        // The raster position is checked before the ink, so a space must advance to column 214 as
        // well, though it draws nothing.
        EXPECT_FLOAT_EQ(rasterX(), START_COLUMN + 14);
        Ink ink = findInk();
        if (c == ' ') {
            EXPECT_EQ(ink.count, 0);
            continue;
        }
        EXPECT_GT(ink.count, 0);
        EXPECT_GE(ink.left, START_COLUMN);
        // Bold strokes may reach a pixel into the next cell.
        EXPECT_LE(ink.right, START_COLUMN + 14);
    }
}

// The heights and widths of the font table of every screen width the game
// knows: the cell is the height asked for, and every character advances by
// the width; the tallest and deepest glyphs stay inside the cell and fill most
// of it.
TEST_F(BitmapText, CellsFollowTheSizeTable) {
    const struct {
        int height, width;
    } sizes[] = {{11, 6},  {14, 6},  {15, 12}, {17, 12}, {17, 14},
                 {18, 14}, {20, 18}, {25, 18}, {24, 21}, {28, 21}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.height << " x " << size.width);
        BitmapFontMetrics metrics;
        ASSERT_TRUE(measureBitmapFont(size.height, size.width, &metrics));
        EXPECT_EQ(metrics.cellHeight, size.height);
        EXPECT_EQ(metrics.advance, size.width);

        // Starting the list again makes this size font 0, the one drawn below.
        media.fontCount = 0;
        createFont(size.height, size.width);
        clearScreen();
        drawText(0, -0.9f, Y, "|()[]{}\"`'$@gjpqy_");
        // The string has 18 characters, so the pen ends 18 widths to the right of its start.
        EXPECT_NEAR(rasterX(), ndcToPixelX(-0.9f) + 18 * size.width, 0.01);
        Ink ink = findInk();
        // The rows of the cell below the baseline; the descenders may use rows 300 to 300 +
        // descent - 1.
        int descent = metrics.cellHeight - metrics.ascent;
        EXPECT_GE(ink.top, BASELINE_ROW - metrics.ascent);
        EXPECT_LE(ink.bottom, BASELINE_ROW + descent - 1);
        // Ink must fill at least four fifths of the cell, in whole numbers: 20 rows or more for a
        // height of 25.
        EXPECT_GE((ink.bottom - ink.top + 1) * 5, size.height * 4);
    }
}

TEST_F(BitmapText, TheLargeFontOfAScreenIsTallerThanTheSmallOne) {
    createFontsForWidth(800);
    drawText(0, -0.95f, 0.5f, "Score: 1234  Lives: 3  Level: 1");
    drawText(1, -0.95f, 0.0f, "New game  Credits  Scores  Exit");
    saveBackBuffer("bitmap_text.ppm");
    clearScreen();
    drawText(0, X, Y, "|()[]gjpqy");
    Ink small = findInk();
    clearScreen();
    drawText(1, X, Y, "|()[]gjpqy");
    Ink large = findInk();
    EXPECT_GT(large.bottom - large.top, small.bottom - small.top);
    // The same text at the same advance spans the same columns, so the two fonts differ in height
    // alone.
    EXPECT_EQ(large.right - large.left, small.right - small.left) << "both 14 wide";
}

TEST_F(BitmapText, TextStartingOutsideTheWindowIsNotDrawn) {
    createFont(17, 14);
    const struct {
        // One point beyond each edge: left, right, top and bottom. GL marks a raster position
        // outside the view as invalid and ignores bitmaps drawn from it, even where they would
        // reach the window.
        float x, y;
    } outside[] = {{-1.2f, 0.0f}, {1.01f, 0.0f}, {0.0f, 1.2f}, {0.0f, -1.05f}};
    for (const auto& point : outside) {
        SCOPED_TRACE(testing::Message() << point.x << ", " << point.y);
        clearScreen();
        // Long enough to run well into the window from the left.
        drawText(0, point.x, point.y, "HHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHH");
        EXPECT_EQ(findInk().count, 0);
    }
}

TEST_F(BitmapText, TextRunningPastTheEdgeIsCutThere) {
    createFont(17, 14);
    // The text starts at column 760 and ten characters need 140 pixels, so it would run to column
    // 900 in a window 800 wide.
    drawText(0, 0.9f, Y, "HHHHHHHHHH");
    Ink ink = findInk();
    EXPECT_GT(ink.count, 0);
    EXPECT_EQ(ink.right, GL_TEST_WIDTH - 1);
    EXPECT_EQ(ink.bottom, BASELINE_ROW - 1) << "no wrapping onto another line";
}

TEST_F(BitmapText, EmptyTextDrawsNothing) {
    createFont(17, 14);
    drawText(0, X, Y, "%s", "");
    EXPECT_EQ(findInk().count, 0);
}

}  // namespace
