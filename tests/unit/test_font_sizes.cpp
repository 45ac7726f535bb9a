#include <gtest/gtest.h>

#include <cstring>

#include "assets/text.h"

namespace {
struct WidthCase {
    unsigned screenWidth;
    bool anyWidth;
    unsigned rowWidth;  // 0: no fonts
};

const WidthCase widthCases[] = {
    // The desktop: Video.ini's widths only.
    {320, false, 320},
    {800, false, 800},
    {1280, false, 1280},
    {0, false, 0},
    {1000, false, 0},
    {1600, false, 0},
    // The browser: the widest row not wider than the canvas.
    {0, true, 0},
    {1, true, 320},
    {319, true, 320},
    {800, true, 800},
    {1000, true, 800},
    {1170, true, 1024},  // a 390-pixel phone at devicePixelRatio 3
    {1279, true, 1024},
    {1600, true, 1600},
    {2000, true, 1920},
    {2560, true, 2560},
    {8192, true, 2560},
};

TEST(FontSizes, EachWidthTakesItsRow) {
    for (const WidthCase& c : widthCases) {
        SCOPED_TRACE(testing::Message() << c.screenWidth << (c.anyWidth ? " browser" : " desktop"));
        const FontSizes* row = fontSizesForWidth(c.screenWidth, c.anyWidth);
        if (c.rowWidth == 0) {
            EXPECT_EQ(row, nullptr);
        } else {
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->screenWidth, c.rowWidth);
        }
    }
}

// Up to 1280 the browser's text is the desktop's; past it the sizes grow with
// the width, and the large font stays the taller one.
TEST(FontSizes, TheBrowsersTableExtendsTheDesktopsAndGrowsWithTheWidth) {
    constexpr size_t desktopRows = sizeof FONT_SIZE_TABLE / sizeof FONT_SIZE_TABLE[0];
    ASSERT_GT(sizeof BROWSER_FONT_SIZE_TABLE / sizeof BROWSER_FONT_SIZE_TABLE[0], desktopRows);
    for (size_t i = 0; i < desktopRows; ++i) {
        EXPECT_EQ(std::memcmp(&BROWSER_FONT_SIZE_TABLE[i], &FONT_SIZE_TABLE[i], sizeof(FontSizes)),
                  0)
            << "row " << i;
    }
    const FontSizes* previous = nullptr;
    for (const FontSizes& row : BROWSER_FONT_SIZE_TABLE) {
        SCOPED_TRACE(row.screenWidth);
        EXPECT_GT(row.largeHeight, row.smallHeight);
        if (previous) {
            EXPECT_GT(row.screenWidth, previous->screenWidth);
            EXPECT_GE(row.smallHeight, previous->smallHeight);
            EXPECT_GE(row.smallWidth, previous->smallWidth);
            EXPECT_GE(row.largeHeight, previous->largeHeight);
        }
        previous = &row;
    }
    // The text covers about the same share of a wide canvas as of 1280 pixels.
    const FontSizes* wide = fontSizesForWidth(2560, true);
    const FontSizes* desktop = fontSizesForWidth(1280, false);
    EXPECT_NEAR(wide->smallWidth / 2560.0, desktop->smallWidth / 1280.0, 0.001);
    EXPECT_NEAR(wide->largeHeight / 2560.0, desktop->largeHeight / 1280.0, 0.001);
}
}  // namespace
