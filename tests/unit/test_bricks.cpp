#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "playfield_checks.h"
#include "playfield_reset.h"

namespace {
class BrickTest : public ::testing::Test {
protected:
    void SetUp() override { resetPlayfield(); }
    void TearDown() override { resetPlayfield(); }

    // Three bricks, then a ball sprite, the paddle and the walls, as a level
    // load lays them out.
    void layOutLevel() {
        ASSERT_TRUE(addBrick(-0.5f, 0.5f, 1, 0));
        ASSERT_TRUE(addBrick(0.0f, 0.5f, 3, 1));
        ASSERT_TRUE(addBrick(0.5f, 0.5f, 1, 2));
        addLevelFrame(0);
    }
};

void expectSegment(int index, float x1, float y1, float x2, float y2) {
    SCOPED_TRACE(testing::Message() << "segment " << index);
    const Segment& s = segments[index];
    EXPECT_FLOAT_EQ(s.x1, x1);
    EXPECT_FLOAT_EQ(s.y1, y1);
    EXPECT_FLOAT_EQ(s.x2, x2);
    EXPECT_FLOAT_EQ(s.y2, y2);
}

void expectWalls(int first) {
    expectSegment(first, -1, -1, -1, 1);
    expectSegment(first + 1, 1, 1, 1, -1);
    expectSegment(first + 2, 1, 0.85f, -1, 0.85f);
}

TEST_F(BrickTest, BricksTakeSegmentsAndSpritesInOrder) {
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(addBrick(0.2f * i, 0.5f, 1, 0));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(findBrickPlaceFault(i), "");
    }
    EXPECT_EQ(segments.count, 12);
    EXPECT_EQ(sprites.count, 3);
}

TEST_F(BrickTest, EdgesOfABrickAtTheCentre) {
    ASSERT_TRUE(addBrick(0, 0, 1, 0));
    expectSegment(0, -0.085f, 0.035f, -0.085f, -0.035f);  // left
    expectSegment(1, 0.085f, -0.035f, 0.085f, 0.035f);    // right
    expectSegment(2, -0.085f, 0.035f, 0.085f, 0.035f);    // top
    expectSegment(3, 0.085f, -0.035f, -0.085f, -0.035f);  // bottom
    // the ball tells horizontal from vertical by exact equality
    EXPECT_EQ(segments[2].y1, segments[2].y2);
    EXPECT_EQ(segments[3].y1, segments[3].y2);
    EXPECT_NE(segments[0].y1, segments[0].y2);
}

TEST_F(BrickTest, PictureFollowsTheType) {
    struct Case {
        int type, slot, frames;
    };
    const Case cases[] = {{0, 3, 1}, {1, 4, 3}, {2, 5, 1}};
    for (const Case& c : cases) {
        ASSERT_TRUE(addBrick(0.1f, -0.2f, 2, c.type));
        const Brick& b = bricks[bricks.count - 1];
        const Sprite& s = sprites[brickSprite(bricks.count - 1)];
        SCOPED_TRACE(c.type);
        EXPECT_EQ(b.type, c.type);
        EXPECT_EQ(b.hits, 2);
        EXPECT_EQ(s.textureSlot, c.slot);
        EXPECT_EQ(s.frameCount, c.frames);
        EXPECT_EQ(s.x, 0.1f);
        EXPECT_EQ(s.y, -0.2f);
        EXPECT_EQ(s.width, 0.18f);
        EXPECT_EQ(s.height, 0.08f);
        EXPECT_EQ(s.animating, 0);
        EXPECT_EQ(s.removeAtEnd, 1);
        EXPECT_EQ(s.frame, 0);
    }
}

TEST_F(BrickTest, RefusedBricksLeaveEveryTableAsItWas) {
    // The first type past the known ones, and one below them.
    EXPECT_FALSE(addBrick(0, 0, 1, BRICK_TYPE_COUNT));
    EXPECT_FALSE(addBrick(0, 0, 1, -1));
    EXPECT_EQ(bricks.count, 0);
    EXPECT_EQ(segments.count, 0);
    EXPECT_EQ(sprites.count, 0);

    while (segments.count < MAX_SEGMENTS - 3) addSegment(0, 0, 0, 0);
    EXPECT_FALSE(addBrick(0, 0, 1, 0));
    EXPECT_EQ(bricks.count, 0);
    EXPECT_EQ(segments.count, MAX_SEGMENTS - 3);
    EXPECT_EQ(sprites.count, 0);

    resetPlayfield();
    while (!sprites.full()) addSprite({8, 8, 1, 0, 0, 1, 1, 1, 1});
    EXPECT_FALSE(addBrick(0, 0, 1, 0));
    EXPECT_EQ(bricks.count, 0);
    EXPECT_EQ(segments.count, 0);

    resetPlayfield();
    for (int i = 0; i < MAX_BRICKS; ++i) ASSERT_TRUE(addBrick(0, 0, 1, 0));
    EXPECT_FALSE(addBrick(0, 0, 1, 0));
    EXPECT_EQ(bricks.count, MAX_BRICKS);
    EXPECT_EQ(segments.count, 4 * MAX_BRICKS);
}

TEST_F(BrickTest, RemovingTheFirstBrickCorrectsEveryStoredIndex) {
    layOutLevel();
    ASSERT_EQ(balls[0].sprite, 3);
    ASSERT_EQ(paddles[0].sprite, 4);
    ASSERT_EQ(paddles[0].segment, 12);
    removeBrick(0);
    ASSERT_EQ(bricks.count, 2);
    EXPECT_EQ(bricks[0].x, 0.0f);
    EXPECT_EQ(bricks[1].x, 0.5f);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(findBrickPlaceFault(i), "");
        EXPECT_EQ(sprites[i].x, bricks[i].x);
    }
    expectSegment(0, -0.085f, 0.535f, -0.085f, 0.465f);  // the old second brick's left edge
    EXPECT_EQ(balls[0].sprite, 2);
    EXPECT_EQ(sprites[2].textureSlot, 2);
    EXPECT_EQ(paddles[0].sprite, 3);
    EXPECT_EQ(sprites[3].textureSlot, 1);
    EXPECT_EQ(paddles[0].segment, 8);
    expectWalls(9);
    EXPECT_EQ(segments.count, 12);
    EXPECT_EQ(sprites.count, 4);
}

TEST_F(BrickTest, RemovingTheLastBrickStillShiftsWhatFollows) {
    layOutLevel();
    removeBrick(2);
    ASSERT_EQ(bricks.count, 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(findBrickPlaceFault(i), "");
    }
    EXPECT_EQ(balls[0].sprite, 2);
    EXPECT_EQ(paddles[0].sprite, 3);
    EXPECT_EQ(paddles[0].segment, 8);
    expectWalls(9);
    EXPECT_EQ(sprites.count, 4);
}

TEST_F(BrickTest, FindsTheOwnerOfASegment) {
    layOutLevel();
    EXPECT_EQ(findBrickBySegment(6), 1);
    EXPECT_EQ(findBrickBySegment(0), 0);
    EXPECT_EQ(findBrickBySegment(11), 2);
    EXPECT_EQ(findBrickBySegment(12), -1);  // paddle
    EXPECT_EQ(findBrickBySegment(13), -1);  // left wall
    EXPECT_EQ(findBrickBySegment(15), -1);  // top wall
}

TEST_F(BrickTest, CountsOnlyBreakableBricks) {
    struct Case {
        std::vector<int> types;
        int left;
    };
    const Case cases[] = {{{}, 0}, {{2, 2, 2}, 0}, {{0, 1, 2}, 2}, {{0, 0, 1, 1}, 4}};
    for (const Case& c : cases) {
        resetPlayfield();
        gameState.bricksLeft = 99;
        for (int type : c.types) addBrick(0, 0, 1, type);
        countBricksLeft();
        EXPECT_EQ(gameState.bricksLeft, c.left) << c.types.size() << " bricks";
    }
}

TEST_F(BrickTest, WobbleSpeedsComeFromTwoDrawsPerBrick) {
    addBrick(0, 0, 1, 0);
    addBrick(0.2f, 0, 1, 0);
    seedRandom(777);
    seedBrickWobble();
    seedRandom(777);
    for (int i = 0; i < 2; ++i) {
        int first = drawRandom() / 1000;
        int second = drawRandom() / 1000;
        EXPECT_EQ(bricks[i].wobbleSpeedY, std::cos(static_cast<float>(first)));
        EXPECT_EQ(bricks[i].wobbleSpeedX, std::sin(static_cast<float>(second)));
    }
}

TEST_F(BrickTest, WobbleBouncesInsideItsSquareAndMovesOnlyThePicture) {
    addBrick(0, 0, 1, 0);
    Brick& b = bricks[0];
    b.wobbleSpeedX = 1;
    b.wobbleSpeedY = -1;
    gameState.dt = 0;
    updateBrickWobble();
    EXPECT_EQ(b.wobbleX, 0.0f);
    EXPECT_EQ(b.wobbleY, 0.0f);

    gameState.dt = 1;  // would reach 0.01
    updateBrickWobble();
    EXPECT_EQ(b.wobbleX, 0.005f);
    EXPECT_EQ(b.wobbleSpeedX, -1.0f);
    EXPECT_EQ(b.wobbleY, -0.005f);
    EXPECT_EQ(b.wobbleSpeedY, 1.0f);
    EXPECT_EQ(sprites[0].offsetX, 0.005f);
    EXPECT_EQ(sprites[0].offsetY, -0.005f);

    gameState.dt = 0.25f;
    updateBrickWobble();
    EXPECT_FLOAT_EQ(b.wobbleX, 0.0025f);
    EXPECT_FLOAT_EQ(b.wobbleY, -0.0025f);
    EXPECT_EQ(sprites[0].offsetX, b.wobbleX);
    EXPECT_EQ(sprites[0].x, 0.0f);
    expectSegment(0, -0.085f, 0.035f, -0.085f, -0.035f);
    expectSegment(3, 0.085f, -0.035f, -0.085f, -0.035f);
}
}  // namespace
