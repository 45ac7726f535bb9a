/*
 * Exercises the sprite table: adding, removing and stepping frames with animateSprites. Each test
 * adds sprites to its own playfield, sets gameState.dt, since animateSprites is not passed a time,
 * and then looks at the frames and the count that remain. Sprites flagged to leave at their end
 * disappear when their strip wraps, while the others loop.
 */
#include <gtest/gtest.h>

#include <vector>

#include "playfield_reset.h"

namespace {
class SpriteTest : public ::testing::Test {
protected:
    Playfield pf{};
    // gtest builds a new fixture, and so a new pf, for each test, but gameState is shared and has
    // to be reset.
    void SetUp() override { resetGameState(); }
};

// The frame shown after each of a run of animateSprites calls.
std::vector<int> framesOver(Playfield& pf, int calls) {
    std::vector<int> frames;
    for (int i = 0; i < calls; ++i) {
        animateSprites(pf.sprites);
        // Watches the first sprite alone; -1 marks an empty table, so a removal shows up in the
        // expected list.
        frames.push_back(pf.sprites.count > 0 ? pf.sprites[0].frame : -1);
    }
    return frames;
}

// One expected frame per call, so the list's length also sets how many calls are made.
struct StepCase {
    const char* name;
    float dt;
    std::vector<int> frames;
};

class SpriteStepTest : public SpriteTest, public ::testing::WithParamInterface<StepCase> {};

// Carrying the excess over would show in the 0.03 case: 0.2 left after the fourth call plus three
// times 0.3 passes 1, giving frame 2 on the seventh call instead of the eighth.
TEST_P(SpriteStepTest, StepsAtMostOneFrameAndDropsTheExcess) {
    const StepCase& c = GetParam();
    addSprite(pf.sprites, {2, 24, 1.0f, 0, 0, 0.085f, 0.085f, 1, 0});
    gameState.dt = c.dt;
    EXPECT_EQ(framesOver(pf, static_cast<int>(c.frames.size())), c.frames);
}

INSTANTIATE_TEST_SUITE_P(Dt, SpriteStepTest,
                         ::testing::Values(StepCase{"twentieth", 0.05f, {0, 1, 1, 2, 2, 3}},
                                           // 0.3, 0.6, 0.9, 1.2: the 0.2 over is not carried on
                                           StepCase{"thirtieth", 0.03f, {0, 0, 0, 1, 1, 1, 1, 2}},
                                           // a long frame still steps once
                                           StepCase{"stalled", 2.0f, {1, 2, 3}},
                                           StepCase{"menu", 0.0f, {0, 0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// At dt 0.05 a step comes on every second call. Frame 7 appears on calls 14 and 15, and the
// sixteenth would wrap to 0, so the sprite is removed instead.
TEST_F(SpriteTest, ExplosionShowsEachFrameOnceAndIsGoneWhenItWraps) {
    addSprite(pf.sprites, {8, 8, 1.0f, 0.1f, 0.2f, 0.18f, 0.08f, 1, 1});
    gameState.dt = 0.05f;
    std::vector<int> expected = {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, -1};
    EXPECT_EQ(framesOver(pf, 16), expected);
    EXPECT_EQ(pf.sprites.count, 0);
}

TEST_F(SpriteTest, NothingAnimatesOrLeavesWhileTimeStands) {
    addSprite(pf.sprites, {8, 8, 1.0f, 0, 0, 0.18f, 0.08f, 1, 1});
    // On the last of its 8 frames, a single step would remove the sprite, so any progress at dt 0
    // would be noticed.
    pf.sprites[0].frame = 7;
    gameState.dt = 0.0f;
    for (int i = 0; i < 50; ++i) animateSprites(pf.sprites);
    ASSERT_EQ(pf.sprites.count, 1);
    EXPECT_EQ(pf.sprites[0].frame, 7);
    EXPECT_EQ(pf.sprites[0].frameTimer, 0.0f);
}

// The animate flag is 0 here, and it outweighs removeAtEnd: the frame was set by hand, past the
// strip's length of 1, and must neither wrap nor cause removal.
TEST_F(SpriteTest, RemoveAtEndWithoutAnimatingStays) {
    addSprite(pf.sprites, {3, 1, 0.0f, 0, 0, 0.18f, 0.08f, 0, 1});
    pf.sprites[0].frame = 2;  // a damaged one-frame brick
    gameState.dt = 0.1f;
    for (int i = 0; i < 10; ++i) animateSprites(pf.sprites);
    ASSERT_EQ(pf.sprites.count, 1);
    EXPECT_EQ(pf.sprites[0].frame, 2);
}

TEST_F(SpriteTest, BallStripLoopsAndStays) {
    addSprite(pf.sprites, {2, 24, 1.0f, 0, 0, 0.085f, 0.085f, 1, 0});
    // The last of 24 frames; with removeAtEnd 0 the next step wraps to 0 and keeps the sprite.
    pf.sprites[0].frame = 23;
    gameState.dt = 0.1f;
    animateSprites(pf.sprites);
    ASSERT_EQ(pf.sprites.count, 1);
    EXPECT_EQ(pf.sprites[0].frame, 0);
}

// Both sprites are due to leave. Removing the first moves the second to index 0, which this pass
// has already visited, so it keeps frame 7 until the next call. Walking the table backwards would
// remove both at once and fail here.
TEST_F(SpriteTest, SpriteThatMovesIntoARemovedPlaceWaitsForTheNextFrame) {
    addSprite(pf.sprites, {8, 8, 1.0f, 0, 0, 0.18f, 0.08f, 1, 1});
    addSprite(pf.sprites, {8, 8, 1.0f, 1, 0, 0.18f, 0.08f, 1, 1});
    pf.sprites[0].frame = 7;
    pf.sprites[1].frame = 7;
    gameState.dt = 0.1f;
    animateSprites(pf.sprites);
    ASSERT_EQ(pf.sprites.count, 1);
    EXPECT_EQ(pf.sprites[0].x, 1.0f);
    EXPECT_EQ(pf.sprites[0].frame, 7);
    animateSprites(pf.sprites);
    EXPECT_EQ(pf.sprites.count, 0);
}

// Frame, timer and offsets are not among the values passed in, so addSprite has to give them their
// zeros.
TEST_F(SpriteTest, AddReturnsIndicesAndStartsAtFrameZero) {
    EXPECT_EQ(addSprite(pf.sprites, {3, 1, 0.0f, 0.5f, 0.25f, 0.18f, 0.08f, 0, 1}), 0);
    EXPECT_EQ(addSprite(pf.sprites, {2, 24, 1.0f, 0, 0, 0.085f, 0.085f, 1, 0}), 1);
    const Sprite& s = pf.sprites[0];
    EXPECT_EQ(s.textureSlot, 3);
    EXPECT_EQ(s.x, 0.5f);
    EXPECT_EQ(s.y, 0.25f);
    EXPECT_EQ(s.width, 0.18f);
    EXPECT_EQ(s.height, 0.08f);
    EXPECT_EQ(s.frame, 0);
    EXPECT_EQ(s.frameTimer, 0.0f);
    EXPECT_EQ(s.offsetX, 0.0f);
    EXPECT_EQ(s.offsetY, 0.0f);
    EXPECT_EQ(s.removeAtEnd, 1);
}

TEST_F(SpriteTest, FullTableRefusesAndStaysAsItWas) {
    for (int i = 0; i < MAX_SPRITES; ++i) {
        // Each sprite's x equals its index, so the check on the last one shows that the refused
        // sprite, with x -5, replaced nothing.
        ASSERT_EQ(addSprite(pf.sprites, {3, 1, 0, static_cast<float>(i), 0, 0.1f, 0.1f, 0, 0}), i);
    }
    EXPECT_EQ(addSprite(pf.sprites, {8, 8, 1.0f, -5, -5, 1, 1, 1, 1}), -1);
    EXPECT_EQ(pf.sprites.count, MAX_SPRITES);
    EXPECT_EQ(pf.sprites[MAX_SPRITES - 1].x, static_cast<float>(MAX_SPRITES - 1));
}

TEST_F(SpriteTest, RemovingMovesLaterSpritesDownInOrder) {
    for (int i = 0; i < 5; ++i)
        addSprite(pf.sprites, {3, 1, 0, static_cast<float>(i), 0, 0.1f, 0.1f, 0, 0});
    removeSprite(pf.sprites, 1);
    ASSERT_EQ(pf.sprites.count, 4);
    const float expected[] = {0, 2, 3, 4};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pf.sprites[i].x, expected[i]);
    // Indices just outside the table, -1 and the current count of 4, must be ignored.
    removeSprite(pf.sprites, -1);
    removeSprite(pf.sprites, 4);
    EXPECT_EQ(pf.sprites.count, 4);
}
}  // namespace
