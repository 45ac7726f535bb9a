// The pacer's clock and sleep, on whichever back end the build has: the
// sleep ends at its deadline, never before, and the fine clock runs at the
// rate of the millisecond clock the frames are timed with.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/clock.h"
#include "platform/frame_timing.h"

namespace {
TEST(FrameTiming, SleepEndsAtItsDeadlineOnBothClocks) {
    for (uint64_t lengthUs : {0u, 300u, 2500u, 40000u}) {
        SCOPED_TRACE(testing::Message() << lengthUs << " us");
        uint32_t startMs = millisecondClock();
        uint64_t deadline = microsecondClock() + lengthUs;
        sleepUntil(deadline);
        EXPECT_GE(microsecondClock(), deadline);
        // The millisecond clock may have ticked just after the start was read.
        EXPECT_GE(millisecondClock() - startMs + 1, static_cast<uint32_t>(lengthUs / 1000));
    }
}

TEST(FrameTiming, ADeadlineInThePastReturnsAndTheClockNeverGoesBack) {
    uint64_t before = microsecondClock();
    sleepUntil(before > 1000 ? before - 1000 : 0);
    uint64_t last = microsecondClock();
    EXPECT_GE(last, before);
    for (int i = 0; i < 10000; ++i) {
        uint64_t now = microsecondClock();
        ASSERT_GE(now, last);
        last = now;
    }
}
}  // namespace
