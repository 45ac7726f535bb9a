/*
 * Drives falling bonuses through spawning, moving, catching and scoring on a small playfield with
 * one ball and one paddle. A test sets gameState.dt by hand and calls bonusFrame, which moves the
 * bonuses, then hands what catchBonuses returns to the scoring. Scores and the time step live in
 * the global gameState, so the fixture resets it before and after a test.
 */
#include <gtest/gtest.h>

#include "playfield_reset.h"

namespace {
class BonusTest : public ::testing::Test {
protected:
    Playfield pf{};
    void SetUp() override {
        resetGameState();
        addBall(pf, 0, -0.85f, 1.57f, 1.0f, 0, 0);
        addPaddle(pf, -0.5f, 0, 0.25f, 0.1f, 0, -0.08f);
        // The paddle is 0.25 wide and 0.1 high, so here it reaches 0.125 to either side of x = 0
        // and its top lies at -0.85 + 0.05 = -0.8. The positions in the tests are chosen around
        // these edges.
        placePaddle(pf, 0, 0, -0.85f);
    }
    void TearDown() override { resetGameState(); }
    // The bonuses' part of a frame, without the drawing between.
    void bonusFrame() {
        updateBonuses(pf.bonuses);
        scoreCaughtBonuses(catchBonuses(pf));
    }
};

TEST_F(BonusTest, KindPicksThePicture) {
    spawnBonus(pf.bonuses, 0.1f, 0.2f, 0.075f, 0.075f, 0);
    spawnBonus(pf.bonuses, 0.3f, 0.4f, 0.075f, 0.075f, 1);
    ASSERT_EQ(pf.bonuses.count, 2);
    EXPECT_EQ(pf.bonuses[0].textureSlot, 6);
    EXPECT_EQ(pf.bonuses[1].textureSlot, 7);
    EXPECT_EQ(pf.bonuses[1].x, 0.3f);
    EXPECT_EQ(pf.bonuses[1].y, 0.4f);
    EXPECT_EQ(pf.bonuses[1].width, 0.075f);
    EXPECT_EQ(pf.bonuses[1].kind, 1);
}

TEST_F(BonusTest, CaughtWhenItsCentreIsBelowThePaddleTopAndOverIt) {
    struct Case {
        float x, y;
        bool caught;
    };
    // The sides count as over the paddle (0.125 is caught, 0.13 is not), but a centre level with
    // the top at -0.8 is not yet caught. There is no limit at the paddle's underside: -0.99 still
    // counts.
    const Case cases[] = {{0.125f, -0.81f, true}, {-0.125f, -0.81f, true}, {0, -0.81f, true},
                          {0.13f, -0.81f, false}, {-0.13f, -0.81f, false}, {0, -0.79f, false},
                          {0.0f, -0.8f, false},   {0.1f, -0.99f, true}};
    gameState.dt = 0;
    for (const Case& c : cases) {
        pf.bonuses.clear();
        gameState.score = 0;
        spawnBonus(pf.bonuses, c.x, c.y, 0.075f, 0.075f, 1);
        bonusFrame();
        EXPECT_EQ(pf.bonuses.count, c.caught ? 0 : 1) << c.x << ", " << c.y;
        EXPECT_EQ(gameState.score, c.caught ? 10 : 0) << c.x << ", " << c.y;
    }
}

TEST_F(BonusTest, FallsIntoTheCatchInTheSameFrame) {
    spawnBonus(pf.bonuses, 0.05f, -0.79f, 0.075f, 0.075f, 0);
    // Bonuses fall 0.5 per second, so this frame takes the centre from -0.79 to -0.84, past the
    // top at -0.8. Catching before moving would leave it for the next frame.
    gameState.dt = 0.1f;
    bonusFrame();
    EXPECT_EQ(pf.bonuses.count, 0);
    EXPECT_EQ(gameState.score, 10);
}

TEST_F(BonusTest, CatchChangesTheBallSpeedWithinItsLimits) {
    struct Case {
        int kind;
        float before, after;
    };
    // Kind 1 adds 0.5 up to 4.0 and kind 0 takes 0.5 down to 0.5: 3.8 would become 4.3 and is held
    // at 4.0, 0.7 would become 0.2 and is held at 0.5.
    const Case cases[] = {{1, 3.8f, 4.0f}, {1, 4.0f, 4.0f}, {1, 1.0f, 1.5f},
                          {0, 0.7f, 0.5f}, {0, 0.5f, 0.5f}, {0, 2.0f, 1.5f}};
    gameState.dt = 0;
    gameState.totalScore = 40;
    int catches = 0;
    for (const Case& c : cases) {
        pf.balls[0].speed = c.before;
        spawnBonus(pf.bonuses, 0, -0.85f, 0.075f, 0.075f, c.kind);
        bonusFrame();
        ++catches;
        EXPECT_FLOAT_EQ(pf.balls[0].speed, c.after) << "kind " << c.kind << " from " << c.before;
        EXPECT_EQ(gameState.score, 10 * catches);
        EXPECT_EQ(gameState.extraLifeScore, 10 * catches);
        EXPECT_EQ(gameState.totalScore, 40 + 10 * catches);
    }
}

TEST_F(BonusTest, MissedBonusLeavesInTheFirstFrameBelowTheScreen) {
    // At x = 0.6 the paddle cannot reach it. The first frame ends at -0.97 - 0.025 = -0.995, still
    // on the screen, and the second at -1.02, where it goes without points or a speed change.
    spawnBonus(pf.bonuses, 0.6f, -0.97f, 0.075f, 0.075f, 1);
    gameState.dt = 0.05f;
    bonusFrame();
    ASSERT_EQ(pf.bonuses.count, 1);
    EXPECT_FLOAT_EQ(pf.bonuses[0].y, -0.995f);
    bonusFrame();
    EXPECT_EQ(pf.bonuses.count, 0);
    EXPECT_EQ(gameState.score, 0);
    EXPECT_EQ(gameState.totalScore, 0);
    EXPECT_EQ(pf.balls[0].speed, 1.0f);
}

TEST_F(BonusTest, StandStillWhileTimeStands) {
    spawnBonus(pf.bonuses, 0.5f, 0.2f, 0.075f, 0.075f, 0);
    spawnBonus(pf.bonuses, 0.6f, -0.95f, 0.075f, 0.075f, 1);
    gameState.dt = 0;
    for (int i = 0; i < 20; ++i) bonusFrame();
    ASSERT_EQ(pf.bonuses.count, 2);
    EXPECT_EQ(pf.bonuses[0].y, 0.2f);
    EXPECT_EQ(pf.bonuses[1].y, -0.95f);
}

TEST_F(BonusTest, BonusThatMovesIntoACaughtOnesPlaceWaitsForTheNextFrame) {
    spawnBonus(pf.bonuses, 0, -0.85f, 0.075f, 0.075f, 1);
    spawnBonus(pf.bonuses, 0.05f, -0.85f, 0.075f, 0.075f, 1);
    // Removing the first bonus moves the second into index 0, which this pass has already dealt
    // with, so two overlapping catches take two frames.
    gameState.dt = 0;
    bonusFrame();
    ASSERT_EQ(pf.bonuses.count, 1);
    EXPECT_EQ(pf.bonuses[0].x, 0.05f);
    EXPECT_EQ(gameState.score, 10);
    bonusFrame();
    EXPECT_EQ(pf.bonuses.count, 0);
    EXPECT_EQ(gameState.score, 20);
}

TEST_F(BonusTest, FullTableRefusesMoreBonuses) {
    for (int i = 0; i < MAX_BONUSES; ++i)
        spawnBonus(pf.bonuses, 0.01f * i, 0.5f, 0.075f, 0.075f, 0);
    spawnBonus(pf.bonuses, -0.7f, 0.5f, 0.075f, 0.075f, 1);
    EXPECT_EQ(pf.bonuses.count, MAX_BONUSES);
    EXPECT_FLOAT_EQ(pf.bonuses[MAX_BONUSES - 1].x, 0.01f * (MAX_BONUSES - 1));
    EXPECT_EQ(pf.bonuses[MAX_BONUSES - 1].kind, 0);
}
}  // namespace
