#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "assets/manifest.h"
#include "assets/textures.h"
#include "core/game_state.h"
#include "core/random.h"
#include "game/flow.h"
#include "game/menu.h"
#include "game/rules.h"
#include "game/totals.h"
#include "playfield/ball.h"
#include "playfield/bricks.h"
#include "playfield/level.h"
#include "playfield/paddle.h"
#include "playfield/playfield.h"
#include "playfield/sprites.h"
#include "recorder.h"
#include "two_level_game.h"

namespace {
using FlowTest = TwoLevelGame;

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
    EXPECT_EQ(pf.bricks.count, 1);
    EXPECT_EQ(pf.balls.count, 1);
    EXPECT_FALSE(gameState.ballLaunched);
}

TEST_F(FlowTest, APressWithTheMenuShownNeitherLaunchesNorAdvances) {
    onLeftButtonDown();
    EXPECT_FALSE(gameState.ballLaunched);
    gameState.levelComplete = 1;
    gameState.levelIndex = 1;
    onLeftButtonDown();
    EXPECT_TRUE(gameState.levelComplete);
    EXPECT_EQ(pf.bricks.count, 1) << "still the first level";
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
    EXPECT_EQ(pf.bricks.count, 2);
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
    EXPECT_EQ(pf.bricks.count, 1) << "the first level";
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

// A level of the list that cannot be loaded during play ends the game; the
// player did not choose to quit, so the run is saved first, as "Exit" would.
TEST_F(FlowTest, ALaterLevelThatCannotBeLoadedSavesTheRunBeforeTheQuit) {
    struct Case {
        const char* name;
        void (*reach)(FlowTest*);  // plays up to the load of entry `listed`
        int listed;                // which entry is made unloadable
    };
    const Case cases[] = {
        {"next level",
         [](FlowTest* t) {
             t->finishLevel();
             onLeftButtonDown();
         },
         1},
        {"new game", [](FlowTest* t) { t->pressNewGame(); }, 0},
        {"game over", [](FlowTest*) { startNewGame(true); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("Scores.ini", "100 3");
        readTotals();
        std::strcpy(levelFiles[c.listed], "gone.lvl");
        gameState.menuVisible = c.listed == 1 ? 0 : 1;
        gameState.levelIndex = 0;
        gameState.levelComplete = 0;
        addToTotals(5, 1);  // one brick destroyed in this run
        resetServiceRecord();
        c.reach(this);
        ASSERT_EQ(serviceRecord.boxes.size(), 1u);
        EXPECT_EQ(serviceRecord.boxes[0].caption, "File not found");
        EXPECT_EQ(serviceRecord.boxes[0].text, "gone.lvl");
        EXPECT_EQ(serviceRecord.quitRequests, 1);
        EXPECT_EQ(dir.read("Scores.ini"), "105 4");
        std::strcpy(levelFiles[0], "first.lvl");
        std::strcpy(levelFiles[1], "second.lvl");
    }
}

TEST_F(FlowTest, WithNoLevelListNewGameSaysSoAndKeepsTheMenu) {
    gameState.levelCount = 0;
    std::memset(levelFiles, 0, sizeof levelFiles);
    pressNewGame();
    ASSERT_EQ(serviceRecord.boxes.size(), 1u);
    EXPECT_EQ(serviceRecord.boxes[0].caption, "Error");
    EXPECT_NE(serviceRecord.boxes[0].text.find("Setting.ini"), std::string::npos);
    EXPECT_EQ(serviceRecord.quitRequests, 0);
    EXPECT_TRUE(gameState.menuVisible);
    EXPECT_FALSE(dir.exists("Scores.ini")) << "nothing is saved behind the player's back";
    // The level played from the fixed first path, finished: the press that
    // would start over finds no list either.
    gameState.menuVisible = 0;
    loadLevel(pf, "first.lvl", gameState.cursorX);
    finishLevel();
    resetServiceRecord();
    onLeftButtonDown();
    ASSERT_EQ(serviceRecord.boxes.size(), 1u);
    EXPECT_NE(serviceRecord.boxes[0].text, "");
    EXPECT_TRUE(gameState.menuVisible);
}

// Whatever ends the game after these moments (a kill, a crash, a power
// cut), what was played up to them is on disk already, and before any box.
TEST_F(FlowTest, AFinishedLevelAndAGameOverSaveTheRunAtOnce) {
    struct Case {
        const char* name;
        void (*reach)(FlowTest*);
    };
    const Case cases[] = {
        {"level finished", [](FlowTest* t) { t->finishLevel(); }},
        {"game over",
         [](FlowTest* t) {
             gameState.ballLaunched = 1;
             gameState.dt = 0.1f;
             gameState.lives = 0;
             Playfield& pf = t->pf;
             pf.balls[0].y = -1.05f;
             pf.balls[0].dirX = 0;
             pf.balls[0].dirY = -0.01f;
             updateBalls();
             EXPECT_TRUE(gameState.menuVisible) << "the game is over";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("Scores.ini", "100 3");
        readTotals();
        startNewGame(false);
        addToTotals(5, 1);
        resetServiceRecord();
        c.reach(this);
        EXPECT_EQ(dir.read("Scores.ini"), "105 4");
        EXPECT_TRUE(serviceRecord.boxes.empty());
        // "Exit" afterwards adds only what came since.
        addToTotals(7, 2);
        gameState.menuVisible = 1;
        clickMenuItem(ItemExit);
        EXPECT_EQ(dir.read("Scores.ini"), "112 6");
        EXPECT_EQ(serviceRecord.quitRequests, 1);
    }
}

// A full disk or a read-only file at "Exit": the box says why and the game
// stays, so the player can make room and choose "Exit" again.
TEST_F(FlowTest, AFailedExitKeepsTheGameInTheMenuUntilASaveSucceeds) {
    namespace fs = std::filesystem;
    std::string path = dir.write("Scores.ini", "100 3");
    readTotals();
    addToTotals(5, 1);
    fs::permissions(path, fs::perms::owner_read);
    resetServiceRecord();
    clickMenuItem(ItemExit);
    EXPECT_EQ(serviceRecord.quitRequests, 0);
    EXPECT_TRUE(gameState.menuVisible);
    ASSERT_EQ(serviceRecord.boxes.size(), 1u);
    EXPECT_NE(serviceRecord.boxes[0].text.find("read-only"), std::string::npos);
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    clickMenuItem(ItemExit);
    EXPECT_EQ(serviceRecord.quitRequests, 1);
    EXPECT_EQ(dir.read("Scores.ini"), "105 4");
}

// The file that must not be replaced was named at the start; "Exit" then
// leaves at once, the file as it was.
TEST_F(FlowTest, ExitLeavesAFileWithoutTotalsAsItWas) {
    dir.write("Scores.ini", "score=100 bricks=5");
    readTotals();
    addToTotals(5, 1);
    resetServiceRecord();
    clickMenuItem(ItemExit);
    EXPECT_EQ(serviceRecord.quitRequests, 1);
    EXPECT_TRUE(serviceRecord.boxes.empty());
    EXPECT_EQ(dir.read("Scores.ini"), "score=100 bricks=5");
}

TEST_F(FlowTest, LosingTheFocusOpensTheMenuAsEscapeDoesAndNeverClosesIt) {
    startNewGame(false);
    gameState.cursorX = 123;
    gameState.cursorY = 456;
    openMenuOnFocusLoss();
    EXPECT_TRUE(gameState.menuVisible);
    EXPECT_EQ(gameState.savedCursorX, 123);
    EXPECT_EQ(gameState.savedCursorY, 456);
    // Lost again (the focus back and away) with the menu open: it stays,
    // and the position to return to is the one from play.
    gameState.cursorX = 5;
    openMenuOnFocusLoss();
    EXPECT_TRUE(gameState.menuVisible);
    EXPECT_EQ(gameState.savedCursorX, 123);
}

TEST_F(FlowTest, ClearPlayfieldEmptiesAndZeroesEveryTable) {
    ASSERT_GT(pf.sprites.count, 0);
    clearPlayfield(pf);
    EXPECT_EQ(pf.sprites.count, 0);
    EXPECT_EQ(pf.bricks.count, 0);
    EXPECT_EQ(pf.balls.count, 0);
    EXPECT_EQ(pf.paddles.count, 0);
    EXPECT_EQ(pf.sprites[0].width, 0.0f) << "records are zeroed, not just forgotten";
    EXPECT_EQ(pf.paddles[0].lastX, 0.0f);
}
}  // namespace
