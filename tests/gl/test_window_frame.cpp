/*
 * Checks the game window's place and size, the colours of one drawn frame, and that the main loop
 * empties its event queue before drawing. Each test calls ensureGlWindow first, then works on
 * global state such as gameState and media. The picture is judged from pixels read back after
 * drawFrame, the loop from what each runLoopPass returns.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/app.h"
#include "assets/starfield.h"
#include "assets/text.h"
#include "core/game_state.h"
#include "core/random.h"
#include "game/frame.h"
#include "gl_window.h"
#include "platform/gl.h"
#include "platform/window.h"

namespace {
TEST(GameWindow, BorderlessAtTheTopLeftWithTheConfiguredSize) {
    ensureGlWindow();
    int x, y, w, h;
    getGameWindowRect(&x, &y, &w, &h);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(w, GL_TEST_WIDTH);
    EXPECT_EQ(h, GL_TEST_HEIGHT);
    EXPECT_TRUE(isGameWindowBorderless());
}

TEST(GameWindow, FirstFrameShowsGreyStarsOnBlackUnderABrownHudBar) {
    ensureGlWindow();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    seedRandom(12345);
    buildStarfield();
    gameState.menuVisible = 0;
    // media outlives this test, so both changed fields are put back right after the draw, before
    // any check.
    int fontsBefore = media.fontCount;
    media.fontCount = 0;  // no HUD text over the bar
    unsigned smallFont = media.fontBases[0];
    media.fontBases[0] = 0;
    drawFrame();
    media.fontBases[0] = smallFont;
    media.fontCount = fontsBefore;
    saveBackBuffer("first_frame.ppm");

    int black = 0, grey = 0, coloured = 0;
    for (int y = ndcToPixelY(0.8f); y < GL_TEST_HEIGHT; y += 3) {
        for (int x = 0; x < GL_TEST_WIDTH; x += 3) {
            Rgba p = readPixel(x, y);
            if (p.r == 0 && p.g == 0 && p.b == 0)
                ++black;
            else if (p.r == p.g && p.g == p.b)
                ++grey;
            else
                ++coloured;
        }
    }
    EXPECT_GT(black, 20 * grey) << "mostly black sky";
    EXPECT_GT(grey, 30) << "some stars";
    EXPECT_LT(coloured, grey) << "stars are grey";

    // The bar: 25 % of (0.5, 0.25, 0) over black fills the top 7.5 % of the window.
    int barBottom = ndcToPixelY(0.85f);
    EXPECT_EQ(barBottom, 45);
    int brown = 0, samples = 0;
    for (int x = 10; x < GL_TEST_WIDTH - 10; x += 7) {
        Rgba p = readPixel(x, barBottom / 2);
        ++samples;
        // 0.25 * 0.5 * 255 is about 32 and 0.25 * 0.25 * 255 about 16, each allowed 2 either way.
        if (p.r >= 30 && p.r <= 34 && p.g >= 14 && p.g <= 18 && p.b <= 3) ++brown;
    }
    // Three quarters of what lies behind the bar shows through, so a tenth of the samples may
    // miss.
    EXPECT_GT(brown, samples * 9 / 10);
    Rgba below = readPixel(400, barBottom + 12);
    EXPECT_LT(below.r, 30) << "no bar below y = 0.85";
}

TEST(MessageLoop, WaitingEventsAreAllHandledBeforeTheNextFrame) {
    ensureGlWindow();
    showGameWindow();  // a hidden window waits for events instead of drawing
    // Empties the queue, so that the count below starts with the five pushed events.
    while (runLoopPass() == PassHandledMessage) {
    }
    for (int i = 0; i < 5; ++i) {
        SDL_Event motion = {};
        motion.type = SDL_USEREVENT;
        SDL_PushEvent(&motion);
    }
    int handled = 0;
    LoopPass pass;
    while ((pass = runLoopPass()) == PassHandledMessage) ++handled;
    EXPECT_EQ(pass, PassRenderedFrame);
    // At least, not exactly: the window system may add events of its own.
    EXPECT_GE(handled, 5);
}
}  // namespace
