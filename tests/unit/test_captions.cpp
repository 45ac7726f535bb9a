/*
 * Plays short games on two levels and checks which caption shows and how strongly. Clicks,
 * finished levels and lost balls bring captions up, updateCaptions runs once per simulated frame,
 * and currentCaption is then read through shown() and alpha(). Two clocks matter: the level
 * caption ages with gameState.dt, which stands still behind the menu, and the game over caption
 * with gameState.lastMs, which runs on.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/game_state.h"
#include "game/captions.h"
#include "game/flow.h"
#include "game/game.h"
#include "game/menu.h"
#include "playfield/ball.h"
#include "playfield/playfield.h"
#include "two_level_game.h"

namespace {
struct CaptionTest : TwoLevelGame {
    // Frames of play: game time passes unless the menu is shown.
    void play(float seconds, float dt = 0.05f) {
        // Repeated additions of 0.05 can end just short of the wanted time; the small margin keeps
        // that from adding a frame.
        for (float t = 0; t < seconds - 1e-4f; t += dt) {
            gameState.dt = gameState.menuVisible ? 0 : dt;
            gameState.lastMs += static_cast<uint32_t>(dt * 1000);
            updateCaptions();
        }
    }
    void loseLastBall() {
        // With no life in reserve, losing this ball ends the game and opens the menu.
        gameState.lives = 0;
        gameState.ballLaunched = 1;
        gameState.dt = 0.1f;
        pf.balls[0].y = -1.01f;
        pf.balls[0].dirX = 0;
        pf.balls[0].dirY = -0.01f;
        updateRimPoints(pf);
        updateBalls();
    }
    // Gives the headline, with " / " and the subline if there is one; an empty string stands for
    // no caption.
    std::string shown() {
        Caption caption;
        if (!currentCaption(&caption)) return "";
        std::string text = caption.headline;
        if (caption.subline[0]) text += std::string(" / ") + caption.subline;
        return text;
    }
    float alpha() {
        Caption caption;
        return currentCaption(&caption) ? caption.alpha : 0;
    }
};

TEST_F(CaptionTest, NoCaptionOverTheStartUpMenu) {
    EXPECT_EQ(shown(), "");
}

TEST_F(CaptionTest, NewGameNamesTheLevelForOneAndAHalfSecondsOfPlay) {
    clickMenuItem(ItemNewGame);
    ASSERT_FALSE(gameState.menuVisible);
    EXPECT_EQ(shown(), "Level 1");
    // Held, then faded out over the last half second.
    const struct { float at, alpha; } fade[] = {{0.5f, 1}, {1.0f, 1}, {1.25f, 0.5f}, {1.45f, 0.1f}};
    // The table holds times since the start, while play() takes a duration, so the time already
    // played is subtracted. At 1.25 s half of the last half second is left, hence 0.5.
    float played = 0;
    for (const auto& f : fade) {
        play(f.at - played);
        played = f.at;
        EXPECT_NEAR(alpha(), f.alpha, 0.02f) << "at " << f.at << " s";
    }
    play(0.1f);
    EXPECT_EQ(shown(), "");
}

TEST_F(CaptionTest, TheLevelCaptionWaitsBehindTheMenu) {
    clickMenuItem(ItemNewGame);
    play(0.5f);
    gameState.menuVisible = 1;  // Escape
    EXPECT_EQ(shown(), "");
    // Five seconds behind the menu use up none of the caption's time: 0.5 s are spent before and
    // 1.1 s after, which together pass its 1.5 s.
    play(5);
    gameState.menuVisible = 0;
    EXPECT_EQ(shown(), "Level 1");
    play(1.1f);
    EXPECT_EQ(shown(), "");
}

TEST_F(CaptionTest, AFinishedLevelSaysSoUntilTheClickThatLoadsTheNext) {
    clickMenuItem(ItemNewGame);
    play(2);
    // Finishing moves levelIndex on to the next level at once, yet the headline must name the
    // level just completed.
    finishLevel();
    EXPECT_EQ(shown(), "Level 1 complete / Click to go on");
    play(30);
    EXPECT_EQ(shown(), "Level 1 complete / Click to go on") << "it stays as long as the level does";
    gameState.menuVisible = 1;
    EXPECT_EQ(shown(), "") << "the menu covers it";
    gameState.menuVisible = 0;
    onLeftButtonDown();
    EXPECT_EQ(shown(), "Level 2");
    EXPECT_EQ(gameState.ballLaunched, 0);
}

TEST_F(CaptionTest, AfterTheLastLevelTheClickLeadsToTheMenu) {
    clickMenuItem(ItemNewGame);
    finishLevel();
    onLeftButtonDown();
    play(2);
    finishLevel();
    EXPECT_EQ(shown(), "All levels complete / Click for the menu");
    onLeftButtonDown();
    EXPECT_TRUE(gameState.menuVisible);
    EXPECT_EQ(shown(), "");
    gameState.menuVisible = 0;  // Escape: play goes on at the first level, unannounced
    EXPECT_EQ(shown(), "");
}

TEST_F(CaptionTest, GameOverShowsTheRunOverTheMenuForThreeSeconds) {
    clickMenuItem(ItemNewGame);
    gameState.score = 1240;
    gameState.gameBricks = 61;
    // This is 1296 ms before the 32-bit clock wraps, so the 2.5 s played below cross zero. The
    // caption's age must come out right across that point.
    gameState.lastMs = 4294966000u;  // the frame clock wraps while the caption is up
    loseLastBall();
    ASSERT_TRUE(gameState.menuVisible);
    EXPECT_EQ(gameState.gameBricks, 0) << "the next game counts its own";
    updateCaptions();
    // The text still says 61 bricks although gameBricks is already 0, so the result has to be kept
    // before the counters are cleared.
    EXPECT_EQ(shown(), "Game over / 1,240 points, 61 bricks");
    Caption caption;
    ASSERT_TRUE(currentCaption(&caption));
    EXPECT_EQ(caption.area, &gameOverCaptionArea);
    play(2.5f);  // real time: the menu stops game time
    EXPECT_NEAR(alpha(), 1, 0.02f);
    play(0.25f);
    EXPECT_NEAR(alpha(), 0.5f, 0.02f);
    play(0.3f);
    EXPECT_EQ(shown(), "");
}

TEST_F(CaptionTest, TheFirstClickTakesTheGameOverCaptionAwayAndTheMenuStillActs) {
    clickMenuItem(ItemNewGame);
    play(2);
    loseLastBall();
    updateCaptions();
    ASSERT_NE(shown(), "");
    clickMenuItem(ItemScores);
    EXPECT_EQ(shown(), "");
    EXPECT_TRUE(gameState.scoresPanelOpen);
    EXPECT_EQ(game.menuItems.count, 5);
}

TEST_F(CaptionTest, NewGameRightAfterAGameOverAnnouncesTheFirstLevel) {
    clickMenuItem(ItemNewGame);
    // Two seconds outlast the first announcement, so the "Level 1" found at the end can only come
    // from the second game.
    play(2);
    loseLastBall();
    updateCaptions();
    clickMenuItem(ItemNewGame);
    EXPECT_EQ(shown(), "Level 1");
}

TEST(RunResult, CountsReadWithSeparatorsAndOneIsSingular) {
    const struct {
        int score, bricks;
        const char* text;
    } cases[] = {
        {0, 0, "0 points, 0 bricks"},
        {1, 1, "1 point, 1 brick"},
        {999, 2, "999 points, 2 bricks"},
        {1000, 200, "1,000 points, 200 bricks"},
        {1240, 61, "1,240 points, 61 bricks"},
        {123456, 1001, "123,456 points, 1,001 bricks"},
        {2147483647, 0, "2,147,483,647 points, 0 bricks"},
    };
    for (const auto& c : cases) {
        // Two counts of 2,147,483,647 would make 42 characters, so 64 leave room for any pair of
        // non-negative 32-bit values.
        char text[64];
        formatRunResult(text, sizeof text, c.score, c.bricks);
        EXPECT_STREQ(text, c.text);
    }
}
}  // namespace
