// Steering the paddle with held keys beside the mouse.
#include <gtest/gtest.h>

#include <cmath>

#include "game/menu.h"
#include "playfield/steering.h"
#include "playfield_reset.h"

namespace {
constexpr float FRAME = 1.0f / 60;

struct SteeringTest : testing::Test {
    Playfield pf{};
    // As a frame hands the paddle its pointer.
    void stepPaddles() { updatePaddles(pf, playCursorX(gameState.cursorX)); }
    void SetUp() override {
        resetGameState();
        gameState.cursorX = 400;  // the paddle in the middle
        addPaddle(pf, -0.5f, 0, 0.25f, 0.1f, 0, -0.08f);
        gameState.dt = FRAME;
        stepPaddles();
    }
    void TearDown() override {
        for (Key key :
             {KeyLeft, KeyRight, KeyA, KeyD, KeyPadLeft, KeyPadRight, KeyStickLeft, KeyStickRight})
            keyDown[key] = 0;
    }
    // Frames of play with `key` held; returns the paddle's x after them.
    float hold(Key key, int frames, float dt = FRAME) {
        keyDown[key] = 1;
        gameState.dt = dt;
        for (int i = 0; i < frames; ++i) stepPaddles();
        keyDown[key] = 0;
        return pf.paddles[0].x;
    }
};

TEST_F(SteeringTest, EveryKeyOfASideSteersThatWayAndBothSidesCancel) {
    struct Case {
        Key left, right;
        int direction;
    };
    const Case cases[] = {
        {KeyLeft, KeyNone, -1},
        {KeyA, KeyNone, -1},
        {KeyPadLeft, KeyNone, -1},
        {KeyStickLeft, KeyNone, -1},
        {KeyNone, KeyRight, 1},
        {KeyNone, KeyD, 1},
        {KeyNone, KeyPadRight, 1},
        {KeyNone, KeyStickRight, 1},
        {KeyLeft, KeyD, 0},
        {KeyNone, KeyNone, 0},
        {KeyStickLeft, KeyPadRight, 0},
    };
    for (const Case& c : cases) {
        keyDown[c.left] = keyDown[c.right] = 1;
        keyDown[KeyNone] = 0;
        EXPECT_EQ(heldSteerDirection(), c.direction) << int(c.left) << " " << int(c.right);
        keyDown[c.left] = keyDown[c.right] = 0;
    }
}

// Held, the keys reach the steady speed within a tenth of a second and keep
// it, whatever the frame rate: the playfield's width in about 1.2 s.
TEST_F(SteeringTest, AcceleratesWithinATenthOfASecondToASteadySpeed) {
    for (float dt : {1.0f / 30, 1.0f / 60, 1.0f / 144}) {
        SCOPED_TRACE(dt);
        Steering s{};
        // The mouse placed the paddle far left.
        float previous = steerPaddleX(&s, 0, 100, mapCursorToPaddleX(100), dt);
        float t = 0;
        float reachedAt = -1;
        while (t < 0.6f) {
            float now = steerPaddleX(&s, 1, 100, mapCursorToPaddleX(100), dt);
            t += dt;
            float speed = (now - previous) / dt;
            EXPECT_GT(speed, 0);
            EXPECT_LE(speed, STEER_TOP_SPEED * 1.0001f);
            if (reachedAt < 0 && speed >= STEER_TOP_SPEED * 0.9999f) reachedAt = t;
            previous = now;
        }
        EXPECT_GT(reachedAt, 0);
        EXPECT_LE(reachedAt, STEER_RAMP_SECONDS + dt * 1.01f);
        // Over the ramp it falls behind the top speed by half the ramp at most.
        float covered = previous - mapCursorToPaddleX(100);
        EXPECT_NEAR(covered, STEER_TOP_SPEED * (t - STEER_RAMP_SECONDS / 2), STEER_TOP_SPEED * dt);
    }
}

TEST_F(SteeringTest, ATurnStartsSlowAgain) {
    Steering s{};
    for (int i = 0; i < 30; ++i) steerPaddleX(&s, 1, 400, mapCursorToPaddleX(400), FRAME);
    float before = steerPaddleX(&s, 1, 400, mapCursorToPaddleX(400), FRAME);
    float after = steerPaddleX(&s, -1, 400, mapCursorToPaddleX(400), FRAME);
    EXPECT_NEAR(before - after, STEER_TOP_SPEED / 6 * FRAME, 1e-5f);
}

TEST_F(SteeringTest, StopsAtTheEndsOfTheMousesTravel) {
    struct Case {
        Key key;
        float end;
    };
    const Case cases[] = {{KeyLeft, -1.0f / 1.17f}, {KeyRight, 1.0f / 1.17f}};
    for (const Case& c : cases) {
        // Two seconds is more than the way from the middle to either end.
        EXPECT_FLOAT_EQ(hold(c.key, 120), c.end);
        EXPECT_FLOAT_EQ(hold(c.key, 10), c.end) << "held on at the end";
        // The collision line goes just past the wall, as with the mouse.
        const Segment& line = pf.segments[pf.paddles[0].segment];
        EXPECT_FLOAT_EQ(c.key == KeyLeft ? line.x1 : line.x2, c.end + (c.end < 0 ? -0.15f : 0.15f));
    }
}

TEST_F(SteeringTest, KeysTakeTheMouseStartAndStayWhenReleased) {
    float start = pf.paddles[0].x;
    float moved = hold(KeyRight, 12);  // a fifth of a second
    EXPECT_GT(moved, start + 0.2f);
    EXPECT_LT(moved, start + STEER_TOP_SPEED * 0.2f);
    gameState.dt = FRAME;
    for (int i = 0; i < 5; ++i) stepPaddles();
    EXPECT_EQ(pf.paddles[0].x, moved) << "released, the paddle stays where the keys left it";
    EXPECT_EQ(pf.sprites[pf.paddles[0].sprite].frame, 2);
}

TEST_F(SteeringTest, TheMouseTakesOverAtItsFirstMotion) {
    float moved = hold(KeyLeft, 20);
    gameState.cursorX = 401;  // a pixel is motion
    stepPaddles();
    EXPECT_FLOAT_EQ(pf.paddles[0].x, mapCursorToPaddleX(401));
    EXPECT_NE(pf.paddles[0].x, moved);
    // And the keys go on from where the mouse put the paddle.
    keyDown[KeyRight] = 1;
    stepPaddles();
    EXPECT_GT(pf.paddles[0].x, mapCursorToPaddleX(401));
    EXPECT_LT(pf.paddles[0].x, mapCursorToPaddleX(401) + STEER_TOP_SPEED * FRAME);
}

TEST_F(SteeringTest, UnderTheMenuThePaddleStandsWhereTheKeysLeftIt) {
    float moved = hold(KeyRight, 20);
    // Escape saves the cursor, which has not moved, and play stands still.
    gameState.savedCursorX = gameState.cursorX;
    gameState.menuVisible = 1;
    gameState.cursorX = 100;  // the pointer wanders over the menu
    EXPECT_EQ(hold(KeyLeft, 30, 0.0f), moved);
    gameState.menuVisible = 0;
    gameState.cursorX = gameState.savedCursorX;  // put back as the menu closes
    gameState.dt = FRAME;
    stepPaddles();
    EXPECT_EQ(pf.paddles[0].x, moved);
}

// Without a steering key the paddle is exactly where the mouse puts it.
TEST_F(SteeringTest, WithoutKeysTheMouseAloneSteers) {
    for (int cursor : {0, 123, 400, 799, 800}) {
        gameState.cursorX = cursor;
        stepPaddles();
        EXPECT_EQ(pf.paddles[0].x, mapCursorToPaddleX(cursor)) << cursor;
    }
}
}  // namespace
