// Situations the long in-process game (tests/soak) ran into, kept as small
// cases of their own.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "assets/manifest.h"
#include "assets/textures.h"
#include "playfield/level.h"
#include "playfield_reset.h"

namespace {
constexpr float FRAME = 1.0f / 60.0f;

struct Gap {
    const char* where;
    float bricks[3][2];  // unbreakable bricks; x of 2 or more means none
    float x, y, dirX, dirY, speed;
};

// Gaps of the default levels a little wider than the ball, seen in the soak:
// at speed, the ball answered one side and then the other, each answer
// flipping the same component and cancelling the move, so it stood still for
// good and the level could never end. It must get out of the gap.
const Gap gaps[] = {
    {"between the left wall and a brick (level 8)",
     {{-0.81f, 0.22f}, {2, 0}, {2, 0}},
     -0.949f,
     0.267f,
     -0.0053f,
     -0.0085f,
     4.0f},
    {"between bricks above and a brick below (level 10)",
     {{-0.72f, 0.22f}, {-0.54f, 0.22f}, {-0.54f, 0.06f}},
     -0.636f,
     0.138f,
     0.00199f,
     -0.0098f,
     3.97f},
};

TEST(SoakRegressions, AFastBallInANarrowGapKeepsMoving) {
    Playfield pf{};
    for (const Gap& gap : gaps) {
        SCOPED_TRACE(gap.where);
        resetPlayfield(pf);
        for (const auto& brick : gap.bricks) {
            if (brick[0] < 2) addBrick(pf, brick[0], brick[1], 1, 2);
        }
        addLevelFrame(pf, gap.x, gap.y, 0, gap.speed);
        placePaddle(pf, 0, 0, -0.85f);
        pf.balls[0].dirX = gap.dirX;
        pf.balls[0].dirY = gap.dirY;
        updateRimPoints(pf);
        gameState.ballLaunched = 1;
        gameState.dt = FRAME;

        float moved = 0;
        for (int frame = 0; frame < 120; ++frame) {
            float x = pf.balls[0].x, y = pf.balls[0].y;
            updateBall(pf, 0);
            syncBallSprites(pf);
            moved += std::fabs(pf.balls[0].x - x) + std::fabs(pf.balls[0].y - y);
        }
        EXPECT_GT(moved, 0.1f) << "the ball is still at " << pf.balls[0].x << ", " << pf.balls[0].y;
    }
    resetPlayfield(pf);
}
// Level 9 near its end, with four breakable bricks left up on the sides: the
// ball, sent off at speed under the upper row of unbreakable bricks, circles
// between the two rows and the left wall for good, never coming down to the
// paddle nor reaching a brick it could break, so the level cannot end.
TEST(SoakRegressions, NoBallCirclesForGoodBetweenUnbreakableBricks) {
    Playfield pf{};
    resetGameState();
    std::memset(levelFiles, 0, sizeof levelFiles);
    loadLevel(pf, QUORVEX_SOURCE_DIR "/data/Levels/Level_09.lvl", gameState.cursorX);
    const float left[4][2] = {{0.90f, 0.62f}, {-0.90f, 0.54f}, {-0.72f, 0.54f}, {0.90f, 0.54f}};
    for (int b = pf.bricks.count - 1; b >= 0; --b) {
        bool keep = pf.bricks[b].type == 2;
        for (const auto& p : left) {
            keep = keep || (std::fabs(pf.bricks[b].x - p[0]) < 1e-3f &&
                            std::fabs(pf.bricks[b].y - p[1]) < 1e-3f);
        }
        if (!keep) removeBrick(pf, b);
    }
    ASSERT_EQ(pf.bricks.count, 16);
    pf.balls[0].x = -0.497f;
    pf.balls[0].y = 0.340f;
    pf.balls[0].speed = 4.0f;
    pf.balls[0].dirX = 0.01f * std::sin(-2.29f);
    pf.balls[0].dirY = 0.01f * std::cos(-2.29f);
    updateRimPoints(pf);
    gameState.ballLaunched = 1;
    gameState.dt = FRAME;

    bool cameDown = false;
    for (int frame = 0; frame < 100 * 60 && !cameDown; ++frame) {
        updateBall(pf, 0);
        syncBallSprites(pf);
        cameDown = pf.balls[0].y < -0.6f || pf.bricks.count < 16;
    }
    EXPECT_TRUE(cameDown) << "after 100 s the ball is at " << pf.balls[0].x << ", "
                          << pf.balls[0].y;
    resetPlayfield(pf);
}
}  // namespace
