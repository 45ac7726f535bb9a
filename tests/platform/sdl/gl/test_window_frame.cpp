#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/app.h"
#include "app/frame_pacer.h"
#include "assets/starfield.h"
#include "assets/text.h"
#include "core/game_state.h"
#include "core/random.h"
#include "game/frame.h"
#include "gl_window.h"
#include "platform/frame_timing.h"
#include "platform/gl.h"
#include "platform/window.h"
#include "platform/window_probe.h"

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
        if (p.r >= 30 && p.r <= 34 && p.g >= 14 && p.g <= 18 && p.b <= 3) ++brown;
    }
    EXPECT_GT(brown, samples * 9 / 10);
    Rgba below = readPixel(400, barBottom + 12);
    EXPECT_LT(below.r, 30) << "no bar below y = 0.85";
}

TEST(MessageLoop, WaitingEventsAreAllHandledBeforeTheNextFrame) {
    ensureGlWindow();
    showGameWindow();  // a hidden window waits for events instead of drawing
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
    EXPECT_GE(handled, 5);
}

// The HUD's score row as drawn by a frame with these figures.
std::vector<uint8_t> scoreRow(int score, int extraLifeScore) {
    gameState.menuVisible = 0;
    gameState.dt = 0;
    gameState.score = score;
    gameState.extraLifeScore = extraLifeScore;
    drawFrame();
    std::vector<uint8_t> row;
    for (int y = 0; y < ndcToPixelY(0.85f); ++y) {
        for (int x = ndcToPixelX(-0.925f); x < ndcToPixelX(-0.35f); ++x)
            row.push_back(readPixel(x, y).r);
    }
    return row;
}

// Past the first extra life the score and the points counted towards the
// next one part ways: the HUD shows the score.
TEST(GameWindow, TheHudShowsTheScoreAfterAnExtraLife) {
    ensureGlWindow();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    seedRandom(12345);
    buildStarfield();
    int fontsBefore = media.fontCount;
    media.fontCount = 0;
    createFontsForWidth(GL_TEST_WIDTH);
    std::vector<uint8_t> afterExtraLife = scoreRow(1230, 230);
    std::vector<uint8_t> score1230 = scoreRow(1230, 1230);
    std::vector<uint8_t> score230 = scoreRow(230, 230);
    saveBackBuffer("hud_score.ppm");
    media.fontCount = fontsBefore;
    gameState.score = gameState.extraLifeScore = 0;
    EXPECT_TRUE(score1230 != score230) << "the two scores must look different for this test";
    EXPECT_TRUE(afterExtraLife == score1230) << "the HUD does not read \"Scores : 1230\"";
}

// The pacer's wait ends when the frame is due: never before, and without a
// lag of its own (the earliest of many ends is well within a millisecond or
// two of the deadline, however busy the machine is in between).
TEST(MessageLoop, TheFrameWaitEndsWhenTheFrameIsDue) {
    ensureGlWindow();
    uint64_t earliestLateUs = UINT64_MAX;
    for (int i = 0; i < 20; ++i) {
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        FramePacer pacer;
        startFramePacer(&pacer, true, 60, microsecondClock());
        pacer.nextDueUs = microsecondClock() + 10000;
        waitForFrameDue(pacer, microsecondClock());
        uint64_t end = microsecondClock();
        ASSERT_GE(end, pacer.nextDueUs) << "the wait ended before the frame was due";
        earliestLateUs = std::min(earliestLateUs, end - pacer.nextDueUs);
    }
    EXPECT_LT(earliestLateUs, 1500u) << "every wait ended late";
}
}  // namespace
