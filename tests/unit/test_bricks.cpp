/*
 * Checks that bricks, their edges and their pictures stay in step as bricks are added, refused,
 * removed, counted and wobbled. A brick owns four consecutive segments and one sprite, in brick
 * order and ahead of those of the ball, paddle and walls. Removing one therefore shifts everything
 * behind it, and the indices stored in balls and paddles must follow. The counting, random and
 * wobble tests also work through global state, which the fixture resets around a test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "playfield_checks.h"
#include "playfield_reset.h"

namespace {
class BrickTest : public ::testing::Test {
protected:
    Playfield pf{};
    void SetUp() override { resetGameState(); }
    void TearDown() override { resetGameState(); }

    // Three bricks, then a ball sprite, the paddle and the walls, as a level
    // load lays them out.
    void layOutLevel() {
        // Bricks take segments 0 to 11 and sprites 0 to 2; then come ball sprite 3, paddle sprite
        // 4, paddle segment 12 and walls 13 to 15. A failed ASSERT in here leaves only this
        // helper, not the calling test.
        ASSERT_TRUE(addBrick(pf, -0.5f, 0.5f, 1, 0));
        ASSERT_TRUE(addBrick(pf, 0.0f, 0.5f, 3, 1));
        ASSERT_TRUE(addBrick(pf, 0.5f, 0.5f, 1, 2));
        addLevelFrame(pf, 0);
    }
};

// The order of the two end points counts too: a segment with its ends swapped fails.
void expectSegment(const Playfield& pf, int index, float x1, float y1, float x2, float y2) {
    SCOPED_TRACE(testing::Message() << "segment " << index);
    const Segment& s = pf.segments[index];
    EXPECT_FLOAT_EQ(s.x1, x1);
    EXPECT_FLOAT_EQ(s.y1, y1);
    EXPECT_FLOAT_EQ(s.x2, x2);
    EXPECT_FLOAT_EQ(s.y2, y2);
}

// Walls come as left, right, top, with the top at 0.85 rather than 1. There is no bottom wall, so
// a ball can drop out there.
void expectWalls(const Playfield& pf, int first) {
    expectSegment(pf, first, -1, -1, -1, 1);
    expectSegment(pf, first + 1, 1, 1, 1, -1);
    expectSegment(pf, first + 2, 1, 0.85f, -1, 0.85f);
}

TEST_F(BrickTest, BricksTakeSegmentsAndSpritesInOrder) {
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(addBrick(pf, 0.2f * i, 0.5f, 1, 0));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(findBrickPlaceFault(pf, i), "");
    }
    EXPECT_EQ(pf.segments.count, 12);
    EXPECT_EQ(pf.sprites.count, 3);
}

TEST_F(BrickTest, EdgesOfABrickAtTheCentre) {
    ASSERT_TRUE(addBrick(pf, 0, 0, 1, 0));
    expectSegment(pf, 0, -0.085f, 0.035f, -0.085f, -0.035f);  // left
    expectSegment(pf, 1, 0.085f, -0.035f, 0.085f, 0.035f);    // right
    expectSegment(pf, 2, -0.085f, 0.035f, 0.085f, 0.035f);    // top
    expectSegment(pf, 3, 0.085f, -0.035f, -0.085f, -0.035f);  // bottom
    // the ball tells horizontal from vertical by exact equality
    EXPECT_EQ(pf.segments[2].y1, pf.segments[2].y2);
    EXPECT_EQ(pf.segments[3].y1, pf.segments[3].y2);
    EXPECT_NE(pf.segments[0].y1, pf.segments[0].y2);
}

TEST_F(BrickTest, PictureFollowsTheType) {
    struct Case {
        int type, slot, frames;
    };
    const Case cases[] = {{0, 3, 1}, {1, 4, 3}, {2, 5, 1}};
    for (const Case& c : cases) {
        ASSERT_TRUE(addBrick(pf, 0.1f, -0.2f, 2, c.type));
        // The playfield is not cleared between cases, so the brick just added is the last one.
        const Brick& b = pf.bricks[pf.bricks.count - 1];
        const Sprite& s = pf.sprites[brickSprite(pf.bricks.count - 1)];
        SCOPED_TRACE(c.type);
        EXPECT_EQ(b.type, c.type);
        EXPECT_EQ(b.hits, 2);
        EXPECT_EQ(s.textureSlot, c.slot);
        EXPECT_EQ(s.frameCount, c.frames);
        EXPECT_EQ(s.x, 0.1f);
        EXPECT_EQ(s.y, -0.2f);
        // The picture is 0.18 by 0.08, while the edges stand 0.085 and 0.035 from the centre: the
        // ball meets a brick 0.005 inside its drawn border on each side.
        EXPECT_EQ(s.width, 0.18f);
        EXPECT_EQ(s.height, 0.08f);
        EXPECT_EQ(s.animating, 0);
        EXPECT_EQ(s.removeAtEnd, 1);
        EXPECT_EQ(s.frame, 0);
    }
}

TEST_F(BrickTest, RefusedBricksLeaveEveryTableAsItWas) {
    // The first type past the known ones, and one below them.
    EXPECT_FALSE(addBrick(pf, 0, 0, 1, BRICK_TYPE_COUNT));
    EXPECT_FALSE(addBrick(pf, 0, 0, 1, -1));
    EXPECT_EQ(pf.bricks.count, 0);
    EXPECT_EQ(pf.segments.count, 0);
    EXPECT_EQ(pf.sprites.count, 0);

    while (pf.segments.count < MAX_SEGMENTS - 3) addSegment(pf.segments, 0, 0, 0, 0);
    // Three free places are one short of a brick's four edges. The room has to be checked before
    // the first edge is written, or a partial brick would put later segments out of step with
    // their owners.
    EXPECT_FALSE(addBrick(pf, 0, 0, 1, 0));
    EXPECT_EQ(pf.bricks.count, 0);
    EXPECT_EQ(pf.segments.count, MAX_SEGMENTS - 3);
    EXPECT_EQ(pf.sprites.count, 0);

    resetPlayfield(pf);
    while (!pf.sprites.full()) addSprite(pf.sprites, {8, 8, 1, 0, 0, 1, 1, 1, 1});
    // Here the segments have room and the sprites do not, so a refusal that came after adding the
    // edges would show in the segment count.
    EXPECT_FALSE(addBrick(pf, 0, 0, 1, 0));
    EXPECT_EQ(pf.bricks.count, 0);
    EXPECT_EQ(pf.segments.count, 0);

    resetPlayfield(pf);
    // That all of these are accepted shows that the segment and sprite tables hold enough for
    // MAX_BRICKS bricks, so the next refusal comes from the brick table itself.
    for (int i = 0; i < MAX_BRICKS; ++i) ASSERT_TRUE(addBrick(pf, 0, 0, 1, 0));
    EXPECT_FALSE(addBrick(pf, 0, 0, 1, 0));
    EXPECT_EQ(pf.bricks.count, MAX_BRICKS);
    EXPECT_EQ(pf.segments.count, 4 * MAX_BRICKS);
}

TEST_F(BrickTest, RemovingTheFirstBrickCorrectsEveryStoredIndex) {
    layOutLevel();
    ASSERT_EQ(pf.balls[0].sprite, 3);
    ASSERT_EQ(pf.paddles[0].sprite, 4);
    ASSERT_EQ(pf.paddles[0].segment, 12);
    // Everything behind the brick moves down by four segments and one sprite: the paddle's segment
    // goes from 12 to 8, its sprite from 4 to 3, the ball's sprite from 3 to 2. The remaining
    // bricks keep their order.
    removeBrick(pf, 0);
    ASSERT_EQ(pf.bricks.count, 2);
    EXPECT_EQ(pf.bricks[0].x, 0.0f);
    EXPECT_EQ(pf.bricks[1].x, 0.5f);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(findBrickPlaceFault(pf, i), "");
        EXPECT_EQ(pf.sprites[i].x, pf.bricks[i].x);
    }
    expectSegment(pf, 0, -0.085f, 0.535f, -0.085f, 0.465f);  // the old second brick's left edge
    EXPECT_EQ(pf.balls[0].sprite, 2);
    // Looking at the picture behind the new index shows that the sprite moved along with the
    // number: slot 2 is the ball's, slot 1 the paddle's.
    EXPECT_EQ(pf.sprites[2].textureSlot, 2);
    EXPECT_EQ(pf.paddles[0].sprite, 3);
    EXPECT_EQ(pf.sprites[3].textureSlot, 1);
    EXPECT_EQ(pf.paddles[0].segment, 8);
    expectWalls(pf, 9);
    EXPECT_EQ(pf.segments.count, 12);
    EXPECT_EQ(pf.sprites.count, 4);
}

TEST_F(BrickTest, RemovingTheLastBrickStillShiftsWhatFollows) {
    layOutLevel();
    // No brick has to move up here, but the paddle, walls and ball sprite still lie behind the
    // removed segments 8 to 11 and sprite 2.
    removeBrick(pf, 2);
    ASSERT_EQ(pf.bricks.count, 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(findBrickPlaceFault(pf, i), "");
    }
    EXPECT_EQ(pf.balls[0].sprite, 2);
    EXPECT_EQ(pf.paddles[0].sprite, 3);
    EXPECT_EQ(pf.paddles[0].segment, 8);
    expectWalls(pf, 9);
    EXPECT_EQ(pf.sprites.count, 4);
}

TEST_F(BrickTest, FindsTheOwnerOfASegment) {
    layOutLevel();
    // With four segments to a brick, 4 to 7 belong to brick 1 and 8 to 11 to brick 2. Segments
    // past the last brick have no owner and give -1.
    EXPECT_EQ(findBrickBySegment(pf, 6), 1);
    EXPECT_EQ(findBrickBySegment(pf, 0), 0);
    EXPECT_EQ(findBrickBySegment(pf, 11), 2);
    EXPECT_EQ(findBrickBySegment(pf, 12), -1);  // paddle
    EXPECT_EQ(findBrickBySegment(pf, 13), -1);  // left wall
    EXPECT_EQ(findBrickBySegment(pf, 15), -1);  // top wall
}

TEST_F(BrickTest, CountsOnlyBreakableBricks) {
    struct Case {
        std::vector<int> types;
        int left;
    };
    const Case cases[] = {{{}, 0}, {{2, 2, 2}, 0}, {{0, 1, 2}, 2}, {{0, 0, 1, 1}, 4}};
    for (const Case& c : cases) {
        resetPlayfield(pf);
        // A stale 99 shows that the count is written afresh, even as 0 for no bricks or for bricks
        // of type 2 alone, which do not count.
        gameState.bricksLeft = 99;
        for (int type : c.types) addBrick(pf, 0, 0, 1, type);
        countBricksLeft(pf);
        EXPECT_EQ(gameState.bricksLeft, c.left) << c.types.size() << " bricks";
    }
}

TEST_F(BrickTest, WobbleSpeedsComeFromTwoDrawsPerBrick) {
    addBrick(pf, 0, 0, 1, 0);
    addBrick(pf, 0.2f, 0, 1, 0);
    seedRandom(777);
    seedBrickWobble(pf);
    // The same seed replays the same draws. The first sets the vertical speed and the second the
    // horizontal one, each cut to a whole number after dividing by 1000; a swapped or extra draw
    // would change the second brick as well.
    seedRandom(777);
    for (int i = 0; i < 2; ++i) {
        int first = drawRandom() / 1000;
        int second = drawRandom() / 1000;
        EXPECT_EQ(pf.bricks[i].wobbleSpeedY, std::cos(static_cast<float>(first)));
        EXPECT_EQ(pf.bricks[i].wobbleSpeedX, std::sin(static_cast<float>(second)));
    }
}

TEST_F(BrickTest, WobbleBouncesInsideItsSquareAndMovesOnlyThePicture) {
    addBrick(pf, 0, 0, 1, 0);
    Brick& b = pf.bricks[0];
    b.wobbleSpeedX = 1;
    b.wobbleSpeedY = -1;
    gameState.dt = 0;
    updateBrickWobble(pf);
    EXPECT_EQ(b.wobbleX, 0.0f);
    EXPECT_EQ(b.wobbleY, 0.0f);

    // A step is speed * dt * 0.01, held within 0.005 of the centre, and reaching the limit turns
    // the speed round.
    gameState.dt = 1;  // would reach 0.01
    updateBrickWobble(pf);
    EXPECT_EQ(b.wobbleX, 0.005f);
    EXPECT_EQ(b.wobbleSpeedX, -1.0f);
    EXPECT_EQ(b.wobbleY, -0.005f);
    EXPECT_EQ(b.wobbleSpeedY, 1.0f);
    EXPECT_EQ(pf.sprites[0].offsetX, 0.005f);
    EXPECT_EQ(pf.sprites[0].offsetY, -0.005f);

    // Now on the way back: 0.005 - 0.25 * 0.01 = 0.0025. The sprite's own x and the segments stay
    // put, so wobbling never changes where the ball bounces.
    gameState.dt = 0.25f;
    updateBrickWobble(pf);
    EXPECT_FLOAT_EQ(b.wobbleX, 0.0025f);
    EXPECT_FLOAT_EQ(b.wobbleY, -0.0025f);
    EXPECT_EQ(pf.sprites[0].offsetX, b.wobbleX);
    EXPECT_EQ(pf.sprites[0].x, 0.0f);
    expectSegment(pf, 0, -0.085f, 0.035f, -0.085f, -0.035f);
    expectSegment(pf, 3, 0.085f, -0.035f, -0.085f, -0.035f);
}
}  // namespace
