#include <gtest/gtest.h>

#include "app/app.h"
#include "core/game_state.h"

namespace {
TEST(FrameClock, StepIsZeroWhileTheMenuIsShownAndTheClockStillAdvances) {
    gameState = GameState{};
    gameState.menuVisible = 1;
    gameState.lastMs = 1000;
    advanceFrameClock(1016);
    EXPECT_EQ(gameState.dt, 0.0f);
    advanceFrameClock(9000);  // a long pause in the menu
    EXPECT_EQ(gameState.dt, 0.0f);
    EXPECT_EQ(gameState.lastMs, 9000u);

    // The first frame after the menu closes gets the time since the previous
    // frame, not the length of the pause.
    gameState.menuVisible = 0;
    advanceFrameClock(9017);
    EXPECT_FLOAT_EQ(gameState.dt, 0.017f);
}

TEST(FrameClock, StepsStayExactLateInTheClockAndAcrossItsWrap) {
    struct Step {
        uint32_t previous, now;
        float dt;
    };
    const Step steps[] = {
        {16777216u + 1, 16777216u + 17, 0.016f},  // past 2^24 ms a float reading would round
        {4000000000u, 4000000016u, 0.016f},
        {0xfffffff8u, 0x00000008u, 0.016f},  // the 49.7-day wrap
    };
    for (const Step& s : steps) {
        gameState = GameState{};
        gameState.lastMs = s.previous;
        advanceFrameClock(s.now);
        EXPECT_FLOAT_EQ(gameState.dt, s.dt) << s.previous;
        EXPECT_EQ(gameState.lastMs, s.now);
    }
}

TEST(FrameClock, GapsLongerThanATenthOfASecondPlayAsOneTenth) {
    struct Gap {
        uint32_t ms;
        float dt;
    };
    const Gap gaps[] = {
        {99, 0.099f},        {100, 0.1f},
        {101, 0.1f},         {6000, 0.1f},  // a process stopped for six seconds
        {0xfffffff0u, 0.1f},                // a clock read out of order
    };
    for (const Gap& g : gaps) {
        gameState = GameState{};
        gameState.lastMs = 5000;
        advanceFrameClock(5000 + g.ms);
        EXPECT_EQ(gameState.dt, g.dt) << g.ms;
        EXPECT_EQ(gameState.lastMs, 5000 + g.ms) << "the clock keeps the real time";
    }
}
}  // namespace
