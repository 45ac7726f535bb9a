#include <gtest/gtest.h>

#include <cstring>

#include "app/app.h"
#include "assets/text.h"
#include "core/game_state.h"
#include "gl_window.h"
#include "platform/gl.h"

namespace {
// The window's drawing size changed under the game (the browser's canvas
// followed its page): here the game last drew at twice the window's size.
class WindowResize : public testing::Test {
protected:
    void SetUp() override {
        ensureGlWindow();
        saved = gameState;
        std::memcpy(savedBases, media.fontBases, sizeof savedBases);
        savedCount = media.fontCount;
        gameState.screenWidth = 2 * GL_TEST_WIDTH;
        gameState.screenHeight = 2 * GL_TEST_HEIGHT;
        media.fontCount = 0;
        createFont(30, 26);
        createFont(35, 26);
    }

    void TearDown() override {
        // Wine's wglUseFontBitmaps leaves GL_OUT_OF_MEMORY behind for every
        // font it makes; the Windows run goes on with tests that read the
        // error state, and this one is not theirs.
        while (glGetError() != GL_NO_ERROR) {
        }
        gameState = saved;
        std::memcpy(media.fontBases, savedBases, sizeof savedBases);
        media.fontCount = savedCount;
    }

    GameState saved;
    unsigned savedBases[MAX_FONTS];
    int savedCount = 0;
};

TEST_F(WindowResize, TheGameTakesTheWindowsSizeItsFontsAndKeepsTheSavedCursorsSpot) {
    gameState.savedCursorX = 1000;
    gameState.savedCursorY = 301;
    followWindowSize();
    EXPECT_EQ(gameState.screenWidth, static_cast<uint32_t>(GL_TEST_WIDTH));
    EXPECT_EQ(gameState.screenHeight, static_cast<uint32_t>(GL_TEST_HEIGHT));
    EXPECT_EQ(gameState.savedCursorX, 500);
    EXPECT_EQ(gameState.savedCursorY, 150);
    // The fonts of the new width replace the old ones in slots 0 and 1.
    EXPECT_EQ(media.fontCount, 2);
    EXPECT_EQ(fontHeight(0), 17);
    EXPECT_EQ(fontHeight(1), 18);
    EXPECT_EQ(textPixelWidth(0, "Scores"), 6 * 14);
    // Told again at the same size, nothing moves and no font is added.
    followWindowSize();
    EXPECT_EQ(gameState.savedCursorX, 500);
    EXPECT_EQ(media.fontCount, 2);
    EXPECT_EQ(fontHeight(0), 17);
}
}  // namespace
