#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#include "assets/manifest.h"
#include "assets/textures.h"
#include "playfield_checks.h"
#include "playfield_reset.h"

namespace {
constexpr float FRAME = 1.0f / 60.0f;

class BallTest : public ::testing::Test {
protected:
    Playfield pf{};
    void SetUp() override {
        resetGameState();
        gameState.ballLaunched = 1;
        gameState.dt = FRAME;
    }
    void TearDown() override {
        resetGameState();
        std::memset(levelFiles, 0, sizeof levelFiles);
    }

    // Bricks must be added before this: the ball, the paddle and the walls
    // follow them, as in a loaded level.
    Ball& addField(float x, float y, float dirX, float dirY, float speed = 0.5f,
                   float paddleX = 0.0f) {
        addLevelFrame(pf, x, y, 0, speed);
        placePaddle(pf, 0, paddleX, -0.85f);
        Ball& ball = pf.balls[0];
        ball.dirX = dirX;
        ball.dirY = dirY;
        updateRimPoints(pf);
        return ball;
    }

    // One ball's part of a frame: its update, then the game's rules on it.
    BallReport step() {
        BallReport report = updateBall(pf, 0);
        scoreBallUpdate(report);
        syncBallSprites(pf);
        return report;
    }
};

// A seed whose draw after `skipped` others does (or does not) drop a bonus.
uint32_t seedForBonus(int skipped, bool drop) {
    for (uint32_t seed = 1;; ++seed) {
        seedRandom(seed);
        for (int i = 0; i < skipped; ++i) drawRandom();
        if ((drawRandom() % 8 == 1) == drop) return seed;
    }
}

uint32_t stateAfterDraws(uint32_t seed, int draws) {
    seedRandom(seed);
    for (int i = 0; i < draws; ++i) drawRandom();
    return randomState;
}

TEST_F(BallTest, FallingOntoThePaddleCentreBouncesTwiceThenClimbs) {
    Ball& ball = addField(0, -0.84f, 0, -0.01f);
    int update = 0;
    float before = ball.y;
    while (ball.speed == 0.5f && update < 20) {
        before = ball.y;
        step();
        ++update;
    }
    ASSERT_EQ(ball.speed, 0.505f) << "no paddle response within 20 updates";
    EXPECT_EQ(update, 4);       // the bottom rim point reaches -0.9 in the fourth step
    EXPECT_LT(ball.y, before);  // the step is still taken, downwards
    EXPECT_LT(ball.rim[4].y, -0.9f);
    EXPECT_EQ(ball.dirX, 0.0f);
    EXPECT_EQ(ball.dirY, 0.01f);
    ASSERT_EQ(pf.particles.count, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(pf.particles[i].y, pf.segments[pf.paddles[0].segment].y1);
        EXPECT_EQ(pf.particles[i].r, 1.0f);
        EXPECT_EQ(pf.particles[i].b, 1.0f);
        EXPECT_EQ(pf.particles[i].lifetime, 5.0f);
    }

    before = ball.y;
    step();  // the rim point comes back up across the line
    EXPECT_FLOAT_EQ(ball.speed, 0.51f);
    EXPECT_EQ(pf.particles.count, 10);
    EXPECT_GT(ball.y, before);
    EXPECT_EQ(ball.dirY, 0.01f);

    for (int i = 0; i < 30; ++i) {
        before = ball.y;
        step();
        ASSERT_GT(ball.y, before) << "update " << i;
    }
    EXPECT_FLOAT_EQ(ball.speed, 0.51f);
    EXPECT_EQ(gameState.score, 0);
}

TEST_F(BallTest, PaddleAngleComesFromWhereTheBallMeetsIt) {
    const float offsets[] = {0.0f, 0.1f, -0.05f, 0.165f};
    for (float offset : offsets) {
        resetPlayfield(pf);
        gameState.ballLaunched = 1;
        gameState.dt = 0.1f;
        Ball& ball = addField(0.3f + offset, -0.86f, 0.003f, -0.01f, 0.5f, 0.3f);
        float x = ball.x;
        step();
        SCOPED_TRACE(offset);
        float a = 10.0f * (x - 0.3f);
        EXPECT_NEAR(ball.dirX, 0.01f * std::sin(a), 1e-7f);
        EXPECT_NEAR(ball.dirY, 0.01f * std::cos(a), 1e-7f);
        EXPECT_EQ(ball.speed, 0.505f);
        EXPECT_FLOAT_EQ(ball.y, -0.86f - 0.05f);  // it still moves along its old path
    }
    // past pi/20 from the centre the paddle sends the ball downwards
    EXPECT_LT(pf.balls[0].dirY, 0.0f);
}

struct WallCase {
    const char* name;
    float x, y, dirX, dirY;
    float hitX, hitY;
    float stopX, stopY;  // a thousandth short of where the rim first touches
};

class BallWallTest : public BallTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(BallWallTest, FlipsOneComponentAndStopsShortOfTheWall) {
    const WallCase& c = GetParam();
    Ball& ball = addField(c.x, c.y, c.dirX, c.dirY);
    step();
    bool sideWall = c.dirX != 0.0f;
    EXPECT_EQ(ball.dirX, sideWall ? -c.dirX : c.dirX);
    EXPECT_EQ(ball.dirY, sideWall ? c.dirY : -c.dirY);
    EXPECT_NEAR(ball.x, c.stopX, 1e-6f);
    EXPECT_NEAR(ball.y, c.stopY, 1e-6f);
    EXPECT_EQ(ball.speed, 0.505f);
    ASSERT_EQ(pf.particles.count, 5);
    EXPECT_NEAR(pf.particles[0].x, c.hitX, 1e-6f);
    EXPECT_NEAR(pf.particles[0].y, c.hitY, 1e-6f);
    EXPECT_EQ(gameState.score, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Walls, BallWallTest,
    ::testing::Values(WallCase{"left", -0.965f, 0, -0.01f, 0, -1, 0, -0.969f, 0},
                      WallCase{"right", 0.965f, 0.2f, 0.01f, 0, 1, 0.2f, 0.969f, 0.2f},
                      WallCase{"top", 0.4f, 0.815f, 0, 0.01f, 0.4f, 0.85f, 0.4f, 0.819f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BallTest, SpeedStaysBetweenHalfAndFourUnderHits) {
    struct Case {
        float before, after;
    };
    const Case cases[] = {{4.0f, 4.0f}, {3.998f, 4.0f}, {1.0f, 1.005f}, {0.3f, 0.5f}};
    for (const Case& c : cases) {
        resetPlayfield(pf);
        gameState.ballLaunched = 1;
        gameState.dt = 0.001f;  // short enough that even speed 4 stays near the wall
        Ball& ball = addField(-0.9699f, 0, -0.01f, 0, c.before);
        step();
        EXPECT_FLOAT_EQ(ball.speed, c.after) << "from " << c.before;
        EXPECT_EQ(ball.dirX, 0.01f) << "from " << c.before;
    }
}

struct BrickHitCase {
    const char* name;
    int type, hits;
    int points;
    bool destroyed;
};

class BallBrickTest : public BallTest, public ::testing::WithParamInterface<BrickHitCase> {};

TEST_P(BallBrickTest, HitDamagesScoresAndDestroys) {
    const BrickHitCase& c = GetParam();
    ASSERT_TRUE(addBrick(pf, 0, 0.5f, c.hits, c.type));
    Ball& ball = addField(0, 0.43f, 0, 0.01f);  // the top rim point reaches the bottom edge
    gameState.totalScore = 100;
    uint32_t seed = seedForBonus(5 + 25, false);
    seedRandom(seed);
    BallReport report = step();

    EXPECT_EQ(report.brickDamaged, c.type != BrickSteel);
    EXPECT_EQ(report.brickBroken, c.destroyed);
    EXPECT_FALSE(report.lost);
    EXPECT_EQ(ball.dirY, -0.01f);
    EXPECT_NEAR(ball.y, 0.434f, 1e-6f);  // stopped just short of the brick's lower edge
    EXPECT_EQ(ball.speed, 0.505f);
    EXPECT_EQ(gameState.score, c.points);
    EXPECT_EQ(gameState.extraLifeScore, c.points);
    EXPECT_EQ(gameState.totalScore, 100 + c.points);
    EXPECT_EQ(gameState.totalBricks, c.destroyed ? 1 : 0);
    EXPECT_EQ(gameState.gameBricks, c.destroyed ? 1 : 0);
    EXPECT_EQ(pf.bonuses.count, 0);
    if (c.destroyed) {
        EXPECT_EQ(pf.bricks.count, 0);
        ASSERT_EQ(pf.particles.count, 30);
        EXPECT_EQ(pf.particles[5].x, 0.0f);
        EXPECT_EQ(pf.particles[5].y, 0.5f);
        EXPECT_EQ(pf.particles[5].r, 0.85f);
        EXPECT_EQ(pf.particles[5].g, 0.7f);
        EXPECT_EQ(pf.particles[5].b, 0.0f);
        EXPECT_EQ(pf.particles[5].lifetime, 25.0f);
        // the brick's sprite is gone; ball, paddle, explosion moved down
        ASSERT_EQ(pf.sprites.count, 3);
        EXPECT_EQ(pf.sprites[pf.balls[0].sprite].textureSlot, 2);
        EXPECT_EQ(pf.sprites[pf.paddles[0].sprite].textureSlot, 1);
        const Sprite& explosion = pf.sprites[2];
        EXPECT_EQ(explosion.textureSlot, 8);
        EXPECT_EQ(explosion.frameCount, 8);
        EXPECT_EQ(explosion.x, 0.0f);
        EXPECT_EQ(explosion.y, 0.5f);
        EXPECT_EQ(explosion.animating, 1);
        EXPECT_EQ(explosion.removeAtEnd, 1);
        EXPECT_EQ(pf.paddles[0].segment, 0);
        EXPECT_EQ(pf.segments.count, 4);
        EXPECT_EQ(randomState, stateAfterDraws(seed, 31));
    } else {
        ASSERT_EQ(pf.bricks.count, 1);
        bool damages = c.type != 2;
        EXPECT_EQ(pf.bricks[0].hits, damages ? c.hits - 1 : c.hits);
        EXPECT_EQ(pf.sprites[brickSprite(0)].frame, damages ? 1 : 0);
        EXPECT_EQ(pf.particles.count, 5);
        EXPECT_EQ(randomState, stateAfterDraws(seed, 5));
    }
}

INSTANTIATE_TEST_SUITE_P(Bricks, BallBrickTest,
                         ::testing::Values(BrickHitCase{"oneHit", 0, 1, 5, true},
                                           BrickHitCase{"twoHits", 0, 2, 1, false},
                                           BrickHitCase{"threeFrameFirstHit", 1, 3, 1, false},
                                           BrickHitCase{"unbreakable", 2, 1, 0, false},
                                           BrickHitCase{"unbreakableWithNoHits", 2, 0, 4, true},
                                           BrickHitCase{"threeFrameWithNoHits", 1, 0, 5, true},
                                           BrickHitCase{"negativeHits", 0, -3, 5, true},
                                           BrickHitCase{"lowestHits", 0, INT_MIN, 5, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BallTest, ThreeHitBrickShowsItsDamageThenBreaks) {
    ASSERT_TRUE(addBrick(pf, 0, 0.5f, 3, 1));
    Ball& ball = addField(0, 0.43f, 0, 0.01f);
    seedRandom(seedForBonus(5 + 5 + 5 + 25, false));
    const int frames[] = {1, 2};
    const int scores[] = {1, 2, 7};
    for (int hit = 0; hit < 3; ++hit) {
        ball.y = 0.43f;
        ball.dirY = 0.01f;
        updateRimPoints(pf);
        step();
        EXPECT_EQ(gameState.score, scores[hit]) << "hit " << hit + 1;
        if (hit < 2) {
            ASSERT_EQ(pf.bricks.count, 1);
            EXPECT_EQ(pf.sprites[brickSprite(0)].frame, frames[hit]);
        }
    }
    EXPECT_EQ(pf.bricks.count, 0);
    EXPECT_EQ(gameState.totalBricks, 1);
}

TEST_F(BallTest, DestroyedBrickSometimesDropsABonus) {
    ASSERT_TRUE(addBrick(pf, 0.2f, 0.5f, 1, 0));
    addField(0.2f, 0.43f, 0, 0.01f);
    uint32_t seed = seedForBonus(5 + 25, true);
    seedRandom(seed);
    for (int i = 0; i < 31; ++i) drawRandom();
    int kind = drawRandom() % BONUS_KIND_COUNT;
    seedRandom(seed);
    step();
    ASSERT_EQ(pf.bonuses.count, 1);
    const Bonus& b = pf.bonuses[0];
    EXPECT_EQ(b.x, 0.2f);
    EXPECT_EQ(b.y, 0.5f);
    EXPECT_EQ(b.width, 0.075f);
    EXPECT_EQ(b.height, 0.075f);
    EXPECT_EQ(b.kind, kind);
    EXPECT_EQ(b.textureSlot, bonusKinds[kind].picture);
    EXPECT_EQ(randomState, stateAfterDraws(seed, 32));
}

struct AnswerCase {
    const char* name;
    bool brickToTheRight;
    float dirXSign, dirYSign;  // after the hit
    int damagedHits[2];        // hits left: the brick above, the one to the right
};

class BallAnswerTest : public BallTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(BallAnswerTest, HighestNumberedRimPointDecidesNotTheNearestHit) {
    const AnswerCase& c = GetParam();
    // Moving up and right: the top rim point meets the bottom edge of the
    // brick above after 0.001, the right one the left edge of the brick to
    // the right only after 0.005.
    ASSERT_TRUE(addBrick(pf, -0.05f, 0.066f, 3, 0));
    if (c.brickToTheRight) {
        ASSERT_TRUE(addBrick(pf, 0.12f, 0, 3, 0));
    }
    float d = 0.01f * std::cos(0.785398f);
    Ball& ball = addField(0, 0, d, d);
    step();
    EXPECT_EQ(ball.dirX, c.dirXSign * d);
    EXPECT_EQ(ball.dirY, c.dirYSign * d);
    EXPECT_EQ(pf.bricks[0].hits, c.damagedHits[0]);
    if (c.brickToTheRight) {
        EXPECT_EQ(pf.bricks[1].hits, c.damagedHits[1]);
    }
    EXPECT_EQ(gameState.score, 1);
}

INSTANTIATE_TEST_SUITE_P(Answers, BallAnswerTest,
                         ::testing::Values(AnswerCase{"brickAboveOnly", false, 1, -1, {2, 0}},
                                           AnswerCase{"rightRimPointWins", true, -1, 1, {3, 2}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A ball flying level between the side walls would bounce there for good.
// Bounces reflect exactly until a long run of them has met neither the paddle
// nor a brick it could damage; from then on each one turns the course a
// little, never back towards what was just hit, until the ball gets out.
TEST_F(BallTest, LongRunOfIdleBouncesTiltsTheCourse) {
    Ball& ball = addField(0, 0.5f, 0.01f, 0, 4.0f);
    int bounces = 0;
    for (int frame = 0; frame < 60 * 60 && ball.dirY == 0.0f; ++frame) {
        float dirX = ball.dirX;
        step();
        if (ball.dirX * dirX < 0) ++bounces;
    }
    EXPECT_EQ(bounces, 16);
    EXPECT_NEAR(std::hypot(ball.dirX, ball.dirY), 0.01f, 1e-6f);
    EXPECT_NEAR(std::fabs(ball.dirY), 0.01f * std::sin(0.15f), 1e-6f);
    EXPECT_GT(std::fabs(ball.dirX), 0.009f);

    bool cameDown = false;
    for (int frame = 0; frame < 60 * 60 && !cameDown; ++frame) {
        step();
        cameDown = ball.y < -0.6f;
    }
    EXPECT_TRUE(cameDown) << "after a minute the ball is at " << ball.x << ", " << ball.y;
}

TEST_F(BallTest, PaddleAndDamageEndTheRunOfIdleBounces) {
    ASSERT_TRUE(addBrick(pf, 0, 0.5f, 3, 0));
    Ball& ball = addField(0, 0.43f, 0, 0.01f);
    ball.idleBounces = 15;
    step();  // damages the brick
    EXPECT_EQ(ball.idleBounces, 0);
    EXPECT_EQ(ball.dirX, 0.0f);

    resetPlayfield(pf);
    gameState.ballLaunched = 1;
    gameState.dt = FRAME;
    Ball& falling = addField(0, -0.84f, 0, -0.01f);
    falling.idleBounces = 15;
    for (int i = 0; i < 4; ++i) step();  // onto the paddle
    EXPECT_EQ(falling.idleBounces, 0);
}

TEST_F(BallTest, PathThroughACornerMeetsTheSideEdgeFirst) {
    // Its lower left corner lies exactly at (0, 0).
    ASSERT_TRUE(addBrick(pf, 0.085f, 0.035f, 5, 0));
    ASSERT_EQ(pf.segments[0].x1, 0.0f);
    ASSERT_EQ(pf.segments[3].y1, 0.0f);
    float d = 0.00707107f;
    Ball& ball = addField(-0.001f, -0.031f, d, d);
    ball.rim[0] = RimPoint{-0.001f, -0.001f};
    BallHit hit;
    float step1 = d * 0.5f * 100.0f * FRAME;
    ASSERT_TRUE(sweepBall(pf.segments, ball, step1, step1, &hit));
    EXPECT_EQ(hit.rimPoint, 0);
    EXPECT_EQ(hit.segment, 0);  // the left edge, not the bottom one (3)
    EXPECT_EQ(hit.x, 0.0f);
    EXPECT_EQ(hit.y, 0.0f);
    updateBall(pf, 0);
    EXPECT_EQ(ball.dirX, -d);
    EXPECT_EQ(ball.dirY, d);
    EXPECT_EQ(pf.bricks[0].hits, 4);
}

TEST_F(BallTest, RestingBallOnlyHitsWhatARimPointLiesOn) {
    gameState.ballLaunched = 0;
    Ball& ball = addField(0.2f, 0.3f, 0.001f, 0.01f);
    step();
    EXPECT_EQ(ball.x, 0.2f);
    EXPECT_EQ(ball.y, 0.3f);
    EXPECT_EQ(ball.speed, 0.5f);
    EXPECT_EQ(pf.particles.count, 0);

    ball.rim[0] = RimPoint{0.2f, 0.85f};  // exactly on the top wall
    updateBall(pf, 0);
    EXPECT_EQ(ball.dirY, -0.01f);
    EXPECT_EQ(ball.speed, 0.505f);
    EXPECT_EQ(pf.particles.count, 5);
}

TEST_F(BallTest, FinishedLevelHoldsTheBallStill) {
    Ball& ball = addField(0.1f, 0.1f, 0.006f, 0.008f, 2.0f);
    gameState.levelComplete = 1;
    for (int i = 0; i < 10; ++i) step();
    EXPECT_EQ(ball.x, 0.1f);
    EXPECT_EQ(ball.y, 0.1f);
}

TEST_F(BallTest, RimPointsOutsideTheWallsPullTheBallBack) {
    struct Case {
        float x, y;
        float clampedX, clampedY;
    };
    const Case cases[] = {{0.98f, 0, 0.95f, 0}, {-0.98f, 0, -0.95f, 0}, {0, 0.83f, 0, 0.8f}};
    for (const Case& c : cases) {
        resetPlayfield(pf);
        Ball& ball = addField(c.x, c.y, 0.006f, 0.008f);  // resting
        step();
        EXPECT_EQ(ball.x, c.clampedX);
        EXPECT_EQ(ball.y, c.clampedY);
        EXPECT_EQ(ball.dirX, 0.006f);
        EXPECT_EQ(ball.dirY, 0.008f);
    }
}

TEST_F(BallTest, LostBallGoesBackToThePaddleWithALifeLess) {
    gameState.dt = 0.1f;
    gameState.lives = 2;
    Ball& ball = addField(0.3f, -0.98f, 0, -0.01f, 2.5f, -0.2f);
    seedRandom(99);
    step();
    EXPECT_EQ(ball.x, -0.2f);
    EXPECT_EQ(ball.y, -0.85f);
    EXPECT_EQ(ball.speed, 0.5f);
    EXPECT_EQ(ball.dirX, 0.01f * std::cos(1.57f));
    EXPECT_EQ(ball.dirY, 0.01f * std::sin(1.57f));
    EXPECT_EQ(gameState.ballLaunched, 0);
    EXPECT_EQ(gameState.lives, 1);
    EXPECT_EQ(randomState, stateAfterDraws(99, 1));  // the draw that picks the sound
    EXPECT_EQ(gameState.menuVisible, 0);
}

// The playfield only says so; the life and starting over are the game's part.
TEST_F(BallTest, LosingTheLastLifeIsReportedWithTheTablesLeftAsTheyAre) {
    struct Case {
        int lives;
        bool playsOn;
    };
    const Case cases[] = {{1, true}, {0, false}};
    for (const Case& c : cases) {
        resetPlayfield(pf);
        gameState.ballLaunched = 1;
        gameState.dt = 0.1f;
        gameState.lives = c.lives;
        gameState.extraLifeScore = 1000;  // not granted once the game is over
        addBrick(pf, 0.5f, 0.5f, 1, 0);
        addField(0.3f, -1.01f, 0, -0.01f);
        BallReport report = updateBall(pf, 0);
        EXPECT_TRUE(report.lost);
        EXPECT_EQ(gameState.lives, c.lives) << "the playfield takes no life";
        EXPECT_EQ(scoreBallUpdate(report), c.playsOn) << c.lives << " lives";
        EXPECT_EQ(gameState.lives, c.playsOn ? 1 : -1) << c.lives << " lives";
        EXPECT_EQ(pf.bricks.count, 1);
        EXPECT_EQ(pf.balls.count, 1);
    }
}

TEST_F(BallTest, LastBallLostEndsTheGameOnTheFirstLevelWithTheMenu) {
    std::string first = std::string(QUORVEX_FIXTURES_DIR) + "/levels/two_bricks_one_line.lvl";
    std::snprintf(levelFiles[0], MAX_NAME, "%s", first.c_str());
    gameState.levelCount = 1;
    addBrick(pf, 0.5f, 0.5f, 1, 0);
    addBrick(pf, 0.7f, 0.5f, 1, 0);
    addBrick(pf, 0.9f, 0.5f, 1, 0);
    gameState.dt = 0.1f;
    gameState.lives = 0;
    gameState.score = 321;
    gameState.extraLifeScore = 321;
    gameState.totalScore = 5000;
    gameState.levelIndex = 4;
    gameState.levelComplete = 1;  // a ball below the screen is lost all the same
    addField(0.3f, -1.01f, 0, -0.01f);
    pf.bonuses.add();
    pf.particles.add();
    // The game plays on the field built here.
    game.playfield = pf;
    updateBalls();
    const Playfield& after = game.playfield;
    EXPECT_EQ(gameState.score, 0);
    EXPECT_EQ(gameState.extraLifeScore, 0);
    EXPECT_EQ(gameState.lives, 3);
    EXPECT_EQ(gameState.totalScore, 5000);
    EXPECT_EQ(gameState.levelIndex, 0);
    EXPECT_EQ(gameState.levelComplete, 0);
    EXPECT_EQ(gameState.menuVisible, 1);
    EXPECT_EQ(gameState.ballLaunched, 0);
    ASSERT_EQ(after.bricks.count, 2);  // the first level of the list, freshly loaded
    EXPECT_EQ(after.bricks[1].hits, 3);
    EXPECT_EQ(after.balls.count, 1);
    EXPECT_EQ(after.balls[0].y, -0.85f);
    EXPECT_EQ(after.balls[0].sprite, 2);
    EXPECT_EQ(after.paddles.count, 1);
    EXPECT_EQ(after.bonuses.count, 0);
    EXPECT_EQ(after.particles.count, 0);
    EXPECT_EQ(after.segments.count, 12);
}

TEST_F(BallTest, ExtraLifeEveryThousandPointsWithoutCarry) {
    struct Case {
        int before;
        int after;
        int livesGained;
    };
    const Case cases[] = {{994, 999, 0}, {995, 0, 1}, {998, 0, 1}};
    for (const Case& c : cases) {
        resetPlayfield(pf);
        gameState.ballLaunched = 1;
        gameState.dt = FRAME;
        ASSERT_TRUE(addBrick(pf, 0, 0.5f, 1, 0));
        addField(0, 0.43f, 0, 0.01f);
        gameState.extraLifeScore = c.before;
        step();
        EXPECT_EQ(gameState.extraLifeScore, c.after) << "from " << c.before;
        EXPECT_EQ(gameState.lives, 3 + c.livesGained) << "from " << c.before;
    }
}

TEST_F(BallTest, StalledFrameAnswersTheNearestOfManyHits) {
    // A column of 40 bricks added top down, so the nearest one has the
    // highest segment indices: a hit list cut short would lose it.
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(addBrick(pf, 0, 0.8f - 0.04f * i, 1, 0));
    Ball& ball = addField(0, -0.85f, 0, 0.01f, 4.0f, 0.6f);
    gameState.dt = 2.0f;
    BallHit hit;
    ASSERT_TRUE(sweepBall(pf.segments, ball, 0, 8.0f, &hit));
    EXPECT_EQ(hit.rimPoint, 7);
    EXPECT_EQ(hit.segment, 4 * 39 + 3);  // bottom edge of the lowest brick
    seedRandom(seedForBonus(30, false));
    step();
    ASSERT_EQ(pf.bricks.count, 39);
    for (int i = 0; i < 39; ++i) EXPECT_FLOAT_EQ(pf.bricks[i].y, 0.8f - 0.04f * i);
    EXPECT_EQ(ball.dirY, -0.01f);
}

TEST_F(BallTest, StalledFramesOnAFullLevelKeepTheTablesWhole) {
    for (int r = 0; r < 17; ++r) {
        for (int c = 0; c < 15; ++c)
            ASSERT_TRUE(addBrick(pf, -0.84f + 0.12f * c, 0.8f - 0.05f * r, 2, 0));
    }
    Ball& ball = addField(0, -0.5f, 0, 0.01f, 4.0f);
    ASSERT_EQ(pf.segments.count, MAX_SEGMENTS);
    gameState.dt = 2.0f;
    for (int i = 0; i < 200; ++i) {
        float angle = static_cast<float>(drawRandom());
        ball.x = 0.0f;
        ball.y = -0.5f;
        ball.dirX = 0.01f * std::cos(angle);
        ball.dirY = 0.01f * std::sin(angle);
        gameState.ballLaunched = 1;
        gameState.lives = 3;  // a ball sent downwards is lost, but the game goes on
        updateRimPoints(pf);
        updateBall(pf, 0);
        ASSERT_EQ(pf.segments.count, 4 * pf.bricks.count + 4);
        ASSERT_EQ(pf.paddles[0].segment, 4 * pf.bricks.count);
        ASSERT_EQ(pf.balls[0].sprite, pf.bricks.count);
        for (int b = 0; b < pf.bricks.count; ++b) EXPECT_EQ(findBrickPlaceFault(pf, b), "");
    }
    EXPECT_LT(pf.bricks.count, 255);
}

// The longest step a frame plays (a stall, a suspended process) carries a
// ball at full speed 0.4: far more than the paddle is high or a brick is tall.
TEST_F(BallTest, LongestStepOntoThePaddleBouncesAtEverySpeed) {
    const float speeds[] = {0.5f, 1.5f, 2.5f, 4.0f};
    const float offsets[] = {0.0f, 0.1f, -0.1f};
    for (float speed : speeds) {
        for (float offset : offsets) {
            resetPlayfield(pf);
            gameState.ballLaunched = 1;
            gameState.dt = 0.1f;
            gameState.lives = 3;
            // The bottom rim point is just over the line: this step meets it.
            Ball& ball = addField(offset, -0.865f, 0, -0.01f, speed);
            step();
            std::string at = "speed " + std::to_string(speed) + " at " + std::to_string(offset);
            ASSERT_EQ(gameState.lives, 3) << at;
            EXPECT_GT(ball.dirY, 0.0f) << at;
            EXPECT_GE(ball.y, -0.96f - 1e-6f) << at << ": no more than a ball's width under";
            float under = ball.y;
            step();
            EXPECT_GT(ball.y, under) << at << ": climbs again";
            EXPECT_EQ(gameState.lives, 3) << at;
        }
    }
}

TEST_F(BallTest, LongestStepsUpAColumnMeetEveryBrickInTurn) {
    // Three one-hit bricks closer together than one step: each is met in
    // turn, the nearest first, none jumped over.
    for (float y : {0.2f, 0.1f, 0.0f}) ASSERT_TRUE(addBrick(pf, 0, y, 1, 0));
    Ball& ball = addField(0, -0.8f, 0, 0.01f, 4.0f);
    gameState.dt = 0.1f;
    std::string destroyed;
    for (int i = 0; i < 100 && pf.bricks.count > 0; ++i) {
        seedRandom(seedForBonus(0, false));  // no bonus to change the speed
        int before = pf.bricks.count;
        float lowest = pf.bricks[before - 1].y;  // the bricks stay in table order
        step();
        ASSERT_EQ(gameState.lives, 3) << "update " << i;
        if (pf.bricks.count < before) destroyed += std::to_string(lowest).substr(0, 3) + " ";
        ASSERT_GT(ball.y, -0.96f - 1e-6f) << "update " << i;
    }
    EXPECT_EQ(destroyed, "0.0 0.1 0.2 ");
}
}  // namespace
