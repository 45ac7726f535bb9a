/*
 * Checks that updatePaddles moves a paddle to the cursor and takes its two companions along: the
 * segment the ball meets and the sprite that is drawn. The fixture adds one paddle to an empty
 * playfield, so it holds index 0 in all three tables. The cursor passes through playCursorX first,
 * which puts the saved position in its place while the menu is shown.
 */
#include <gtest/gtest.h>

#include "game/menu.h"
#include "playfield_reset.h"

namespace {
class PaddleTest : public ::testing::Test {
protected:
    Playfield pf{};
    void SetUp() override {
        resetGameState();
        addPaddle(pf, -0.5f, 0, 0.25f, 0.1f, 0, -0.08f);
    }
    void TearDown() override { resetGameState(); }
};

TEST_F(PaddleTest, NewPaddleHasAShortLineAndAStillSprite) {
    ASSERT_EQ(pf.paddles.count, 1);
    const Paddle& p = pf.paddles[0];
    EXPECT_EQ(p.segment, 0);
    EXPECT_EQ(p.sprite, 0);
    EXPECT_EQ(p.lastX, 0.0f);
    EXPECT_EQ(p.width, 0.25f);
    EXPECT_EQ(p.spriteOffsetY, -0.08f);
    EXPECT_FLOAT_EQ(pf.segments[0].x1, -0.55f);
    EXPECT_FLOAT_EQ(pf.segments[0].x2, -0.45f);
    EXPECT_EQ(pf.segments[0].y1, 0.0f);
    EXPECT_EQ(pf.segments[0].y2, 0.0f);
    const Sprite& s = pf.sprites[0];
    EXPECT_EQ(s.textureSlot, 1);
    EXPECT_EQ(s.frameCount, 5);
    EXPECT_EQ(s.width, 0.35f);
    EXPECT_EQ(s.height, 0.25f);
    EXPECT_EQ(s.animating, 0);
    EXPECT_EQ(s.removeAtEnd, 0);
}

struct CursorCase {
    int cursorX;
    float x;
};

TEST_F(PaddleTest, FollowsTheCursorAcrossTheScreen) {
    // Cursor 400 is the middle of the 800 pixel screen. Either edge maps to 1 / 1.17, about 0.855,
    // so the paddle's centre stops short of 1.
    const CursorCase cases[] = {{0, -1.0f / 1.17f}, {400, 0.0f}, {800, 1.0f / 1.17f}};
    for (const CursorCase& c : cases) {
        gameState.cursorX = c.cursorX;
        updatePaddles(pf, playCursorX(gameState.cursorX));
        SCOPED_TRACE(c.cursorX);
        const Paddle& p = pf.paddles[0];
        EXPECT_FLOAT_EQ(p.x, c.x);
        // The y of 0 it was added with gives way to the play height; the line lies 0.05 below that
        // and the sprite 0.08, its spriteOffsetY.
        EXPECT_EQ(p.y, -0.85f);
        const Segment& line = pf.segments[p.segment];
        EXPECT_FLOAT_EQ(line.x1, c.x - 0.15f);
        EXPECT_FLOAT_EQ(line.x2, c.x + 0.15f);
        EXPECT_FLOAT_EQ(line.y1, -0.9f);
        EXPECT_EQ(line.y1, line.y2);  // horizontal for the ball
        EXPECT_FLOAT_EQ(pf.sprites[p.sprite].x, c.x);
        EXPECT_FLOAT_EQ(pf.sprites[p.sprite].y, -0.93f);
    }
}

TEST_F(PaddleTest, FrameTellsHowFarItMovedSinceTheLastFrame) {
    struct Case {
        float lastX;  // the new x is 0, so a positive lastX means it moved left
        int frame;
    };
    // The move is the new x minus lastX: lastX 0.02 is a move of -0.02 and shows frame 1, 0.03
    // shows frame 0. Frame 2 is still or nearly so.
    const Case cases[] = {{0, 2},       {0.005f, 2}, {0.01f, 1},  {0.02f, 1}, {0.03f, 0},
                          {-0.005f, 2}, {-0.01f, 3}, {-0.02f, 3}, {-0.03f, 4}};
    gameState.cursorX = 400;
    for (const Case& c : cases) {
        pf.paddles[0].lastX = c.lastX;
        updatePaddles(pf, playCursorX(gameState.cursorX));
        EXPECT_EQ(pf.sprites[pf.paddles[0].sprite].frame, c.frame) << "lastX " << c.lastX;
        EXPECT_EQ(pf.paddles[0].lastX, 0.0f);
    }
}

TEST_F(PaddleTest, FirstUpdateMeasuresFromZero) {
    // one pixel is about 0.0021 here
    struct Case {
        int cursorX;
        int frame;
    };
    // The paddle is added at x -0.5 but with lastX 0, so cursor 399 counts as a move of -0.0021,
    // and 395 as -0.0107.
    const Case cases[] = {{399, 2}, {395, 1}, {0, 0}, {405, 3}, {800, 4}};
    for (const Case& c : cases) {
        // Each case needs a new paddle, since an update leaves its x in lastX.
        resetPlayfield(pf);
        addPaddle(pf, -0.5f, 0, 0.25f, 0.1f, 0, -0.08f);
        gameState.cursorX = c.cursorX;
        updatePaddles(pf, playCursorX(gameState.cursorX));
        EXPECT_EQ(pf.sprites[0].frame, c.frame) << "cursor " << c.cursorX;
    }
}

TEST_F(PaddleTest, StaysAtTheSavedCursorWhileTheMenuIsShown) {
    gameState.menuVisible = 1;
    gameState.savedCursorX = 600;
    for (int cx : {0, 123, 800}) {
        gameState.cursorX = cx;
        updatePaddles(pf, playCursorX(gameState.cursorX));
        EXPECT_FLOAT_EQ(pf.paddles[0].x, mapCursorToPaddleX(600));
    }
    // The loop's last cursor, 800, takes effect as soon as the menu is gone.
    gameState.menuVisible = 0;
    updatePaddles(pf, playCursorX(gameState.cursorX));
    EXPECT_FLOAT_EQ(pf.paddles[0].x, 1.0f / 1.17f);
}

TEST_F(PaddleTest, FullTablesRefuseAPaddle) {
    // Starts at 1 because SetUp has already added a paddle.
    for (int i = 1; i < MAX_PADDLES; ++i) addPaddle(pf, 0, 0, 0.25f, 0.1f, 0, 0);
    ASSERT_EQ(pf.paddles.count, MAX_PADDLES);
    int segmentCount = pf.segments.count;
    int spriteCount = pf.sprites.count;
    addPaddle(pf, 0, 0, 0.25f, 0.1f, 0, 0);
    EXPECT_EQ(pf.paddles.count, MAX_PADDLES);
    EXPECT_EQ(pf.segments.count, segmentCount);
    EXPECT_EQ(pf.sprites.count, spriteCount);

    // With only the sprite table full the paddle must be refused whole, leaving no segment behind
    // without an owner.
    resetPlayfield(pf);
    while (!pf.sprites.full()) addSprite(pf.sprites, {3, 1, 0, 0, 0, 0.1f, 0.1f, 0, 0});
    addPaddle(pf, 0, 0, 0.25f, 0.1f, 0, 0);
    EXPECT_EQ(pf.paddles.count, 0);
    EXPECT_EQ(pf.segments.count, 0);
}
}  // namespace
