#include <gtest/gtest.h>

#include <cstring>

#include "assets/textures.h"
#include "core/game_state.h"
#include "core/random.h"
#include "game/flow.h"
#include "game/menu.h"
#include "playfield/ball.h"
#include "playfield/bricks.h"
#include "playfield/level.h"
#include "playfield/paddle.h"
#include "playfield/sprites.h"
#include "recorder.h"
#include "temp_dir.h"

namespace {
// Two short levels: one brick, then two.
struct FlowTest : testing::Test {
    TempDir dir;
    void SetUp() override {
        dir.write("first.lvl", "1 0 0.5 1 0\n");
        dir.write("second.lvl", "2 -0.3 0.5 1 0 0.3 0.5 3 1\n");
        gameState = GameState{};
        gameState.screenWidth = 800;
        gameState.screenHeight = 600;
        gameState.cursorX = 400;
        std::strcpy(levelFiles[0], "first.lvl");
        std::strcpy(levelFiles[1], "second.lvl");
        gameState.levelCount = 2;
        resetServiceRecord();
        clearPlayfield();
        menuItems.clear();
        addMenuButtons();
        loadLevel("first.lvl");
        setScoreAndLives(0, 3);
        gameState.menuVisible = 1;
    }
    void pressNewGame() {
        gameState.mouseHeld = 1;
        gameState.cursorX = static_cast<int>((-0.7125f + 1) * 400);
        gameState.cursorY = static_cast<int>((1 + 0.35f) * 300);
        updateMenuHover();
        handleMenuClicks();
        gameState.mouseHeld = 0;
    }
    void finishLevel() {
        gameState.bricksLeft = 0;
        checkLevelComplete();
    }
};

TEST_F(FlowTest, NewGameFromTheMenuStartsTheFirstLevelWithTheMenuHidden) {
    gameState.score = 77;
    gameState.lives = 1;
    gameState.levelIndex = 1;
    gameState.totalScore = 500;
    pressNewGame();
    EXPECT_FALSE(gameState.menuVisible);
    EXPECT_EQ(gameState.levelIndex, 0);
    EXPECT_EQ(gameState.score, 0);
    EXPECT_EQ(gameState.lives, 3);
    EXPECT_EQ(gameState.totalScore, 500) << "totals survive a new game";
    EXPECT_EQ(bricks.count, 1);
    EXPECT_EQ(balls.count, 1);
    EXPECT_FALSE(gameState.ballLaunched);
}

TEST_F(FlowTest, APressWithTheMenuShownNeitherLaunchesNorAdvances) {
    onLeftButtonDown();
    EXPECT_FALSE(gameState.ballLaunched);
    gameState.levelComplete = 1;
    gameState.levelIndex = 1;
    onLeftButtonDown();
    EXPECT_TRUE(gameState.levelComplete);
    EXPECT_EQ(bricks.count, 1) << "still the first level";
}

TEST_F(FlowTest, APressDuringPlayLaunchesTheBall) {
    gameState.menuVisible = 0;
    onLeftButtonDown();
    EXPECT_TRUE(gameState.ballLaunched);
}

TEST_F(FlowTest, ALevelIsAnnouncedOnceHoweverLongThePlayerWaits) {
    gameState.menuVisible = 0;
    uint32_t before = randomState;
    finishLevel();
    EXPECT_TRUE(gameState.levelComplete);
    EXPECT_EQ(gameState.levelIndex, 1);
    uint32_t afterFirst = randomState;
    EXPECT_NE(afterFirst, before) << "one draw picks the sound";
    for (int i = 0; i < 100; ++i) finishLevel();
    EXPECT_EQ(gameState.levelIndex, 1);
    EXPECT_EQ(randomState, afterFirst);
}

TEST_F(FlowTest, BricksLeftClearTheCompletion) {
    gameState.levelComplete = 1;
    gameState.bricksLeft = 2;
    checkLevelComplete();
    EXPECT_FALSE(gameState.levelComplete);
}

TEST_F(FlowTest, ThePressAfterAFinishedLevelLoadsTheNextWithTheBallResting) {
    gameState.menuVisible = 0;
    gameState.ballLaunched = 1;
    gameState.score = 5;
    finishLevel();
    onLeftButtonDown();
    EXPECT_FALSE(gameState.levelComplete);
    EXPECT_FALSE(gameState.ballLaunched) << "the advancing press does not launch";
    EXPECT_EQ(bricks.count, 2);
    EXPECT_EQ(gameState.score, 5);
    onLeftButtonDown();
    EXPECT_TRUE(gameState.ballLaunched);
}

TEST_F(FlowTest, ThePressAfterTheLastLevelStartsOverWithTheMenuShown) {
    gameState.menuVisible = 0;
    gameState.levelIndex = 1;
    gameState.score = 300;
    gameState.lives = 1;
    gameState.totalScore = 900;
    gameState.totalBricks = 40;
    finishLevel();
    ASSERT_EQ(gameState.levelIndex, 2);
    onLeftButtonDown();
    EXPECT_TRUE(gameState.menuVisible);
    EXPECT_EQ(gameState.levelIndex, 0);
    EXPECT_FALSE(gameState.levelComplete);
    EXPECT_EQ(gameState.score, 0);
    EXPECT_EQ(gameState.lives, 3);
    EXPECT_EQ(gameState.totalScore, 900);
    EXPECT_EQ(gameState.totalBricks, 40);
    EXPECT_EQ(bricks.count, 1) << "the first level";
    EXPECT_FALSE(gameState.ballLaunched);
}

TEST_F(FlowTest, NewGameDropsAPendingCompletion) {
    gameState.menuVisible = 0;
    gameState.levelIndex = 0;
    finishLevel();
    ASSERT_EQ(gameState.levelIndex, 1);
    gameState.menuVisible = 1;
    pressNewGame();
    EXPECT_FALSE(gameState.levelComplete);
    EXPECT_EQ(gameState.levelIndex, 0);
}

TEST_F(FlowTest, ClearPlayfieldEmptiesAndZeroesEveryTable) {
    ASSERT_GT(sprites.count, 0);
    clearPlayfield();
    EXPECT_EQ(sprites.count, 0);
    EXPECT_EQ(bricks.count, 0);
    EXPECT_EQ(balls.count, 0);
    EXPECT_EQ(paddles.count, 0);
    EXPECT_EQ(sprites[0].width, 0.0f) << "records are zeroed, not just forgotten";
    EXPECT_EQ(paddles[0].lastX, 0.0f);
}
}  // namespace
