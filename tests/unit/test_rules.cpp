// What the game makes of what the playfield reports.
#include <gtest/gtest.h>

#include "core/game_state.h"
#include "game/rules.h"

namespace {
// The report's three flags are, in order, a brick damaged, a brick broken and the ball lost.
// Damage is worth 1 point and breaking 4, so both together give 5.
struct ReportCase {
    const char* name;
    BallReport report;
    int lives, extraLifeScore;  // before
    bool playsOn;
    int score, livesAfter, extraLifeAfter, bricks;
};

class BallReportTest : public testing::TestWithParam<ReportCase> {};

TEST_P(BallReportTest, PointsLivesAndBricksFollowTheReport) {
    const ReportCase& c = GetParam();
    gameState = GameState{};
    gameState.lives = c.lives;
    gameState.extraLifeScore = c.extraLifeScore;
    // Starting at 100 shows that points are added to the total and do not replace it.
    gameState.totalScore = 100;
    EXPECT_EQ(scoreBallUpdate(c.report), c.playsOn);
    EXPECT_EQ(gameState.score, c.score);
    EXPECT_EQ(gameState.runScore, c.score);
    EXPECT_EQ(gameState.totalScore, 100 + c.score);
    EXPECT_EQ(gameState.lives, c.livesAfter);
    EXPECT_EQ(gameState.extraLifeScore, c.extraLifeAfter);
    EXPECT_EQ(gameState.gameBricks, c.bricks);
    EXPECT_EQ(gameState.totalBricks, c.bricks);
    EXPECT_EQ(gameState.runBricks, c.bricks);
}

// An extra life comes at 1000: 998 and 5 points make 1003, so lives go from 3 to 4 and the count
// returns to 0. A ball lost with 0 lives gives -1 and ends play, and then even a full 1000 grants
// no life.
INSTANTIATE_TEST_SUITE_P(
    Reports, BallReportTest,
    testing::Values(
        ReportCase{"nothing", {}, 3, 0, true, 0, 3, 0, 0},
        ReportCase{"damaged", {true, false, false}, 3, 0, true, 1, 3, 1, 0},
        ReportCase{"damagedAndBroken", {true, true, false}, 3, 0, true, 5, 3, 5, 1},
        // an unbreakable brick with no hit left goes without damage
        ReportCase{"brokenOnly", {false, true, false}, 3, 0, true, 4, 3, 4, 1},
        ReportCase{"lost", {false, false, true}, 3, 0, true, 0, 2, 0, 0},
        ReportCase{"lastLifeLost", {false, false, true}, 0, 1000, false, 0, -1, 1000, 0},
        // what is over the thousand is not carried
        ReportCase{"extraLife", {true, true, false}, 3, 998, true, 5, 4, 0, 1},
        ReportCase{"lostAndExtraLife", {false, false, true}, 1, 1000, true, 0, 1, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CaughtBonuses, TenPointsEachTowardTheScoreTheLifeAndTheTotals) {
    gameState = GameState{};
    gameState.totalScore = 2147483640;  // the totals stop at their top
    scoreCaughtBonuses(3);
    EXPECT_EQ(gameState.score, 30);
    EXPECT_EQ(gameState.extraLifeScore, 30);
    EXPECT_EQ(gameState.runScore, 30);
    // Only 7 points fit below the largest 32-bit int, 2147483647, so adding 30 must stop at the
    // top and not wrap to a negative total.
    EXPECT_EQ(gameState.totalScore, MAX_TOTAL);
    scoreCaughtBonuses(0);
    EXPECT_EQ(gameState.score, 30);
}
}  // namespace
