#include <gtest/gtest.h>

#include "app/frame_pacer.h"

namespace {
constexpr uint64_t PERIOD_60HZ = 16666;

// Presents `frames` frames, each taking `workUs` before a swap of `swapUs`,
// each started when the pacer says it is due. Returns when the last ends.
uint64_t present(FramePacer* pacer, int frames, uint64_t workUs, uint64_t swapUs) {
    uint64_t end = 0;
    for (int i = 0; i < frames; ++i) {
        end = pacer->nextDueUs + workUs + swapUs;
        finishFrame(pacer, end, true, swapUs);
    }
    return end;
}

TEST(FramePacer, TimesThirtySwapsThenSleepsOnlyWhereTheSwapDoesNotWait) {
    const struct {
        const char* what;
        uint64_t swapUs;
        bool waits;
    } cases[] = {
        {"vsync, a light frame: the swap waits most of the refresh", 15000, true},
        {"vsync, a heavier frame: still half of it", 8400, true},
        {"no vsync: the swap returns at once", 300, false},
        {"no vsync, a slow copy of a large window to the screen", 5000, false},
    };
    for (const auto& c : cases) {
        FramePacer pacer;
        startFramePacer(&pacer, true, 60, 1000000);
        uint64_t due = pacer.nextDueUs;
        present(&pacer, SWAPS_TO_TIME - 1, 500, c.swapUs);
        EXPECT_FALSE(pacer.decided) << c.what;
        EXPECT_EQ(pacer.nextDueUs, due + (SWAPS_TO_TIME - 1) * PERIOD_60HZ)
            << c.what << ": spaced while the swaps are timed";
        uint64_t end = present(&pacer, 1, 500, c.swapUs);
        ASSERT_TRUE(pacer.decided) << c.what;
        EXPECT_EQ(pacer.swapWaits, c.waits) << c.what;
        // From now on a waiting swap paces the loop; otherwise one refresh
        // after the previous due time.
        due = pacer.nextDueUs;
        end = present(&pacer, 1, 500, c.swapUs);
        EXPECT_EQ(pacer.nextDueUs, c.waits ? end : due + PERIOD_60HZ) << c.what;
    }
}

TEST(FramePacer, DecidesByTheMedianSwapNotTheSlowOnes) {
    FramePacer pacer;
    startFramePacer(&pacer, true, 60, 0);
    // A few swaps stall behind the X server; most return at once.
    for (int i = 0; i < SWAPS_TO_TIME; ++i) present(&pacer, 1, 500, i % 3 == 0 ? 16000 : 200);
    EXPECT_TRUE(pacer.decided);
    EXPECT_FALSE(pacer.swapWaits);
}

TEST(FramePacer, SpacedFramesKeepAnEvenBeatAndALateOneStartsItAgain) {
    FramePacer pacer;
    startFramePacer(&pacer, true, 60, 0);
    present(&pacer, SWAPS_TO_TIME, 500, 100);  // decided: the swap does not wait
    uint64_t due = pacer.nextDueUs;
    // Frames of varying length land on the same beat.
    for (uint64_t work : {1000u, 9000u, 3000u}) {
        finishFrame(&pacer, due + work, true, 100);
        EXPECT_EQ(pacer.nextDueUs, due + PERIOD_60HZ) << work;
        due = pacer.nextDueUs;
    }
    // A frame that ran two refreshes long is followed at once, not by a burst
    // of frames to catch up.
    finishFrame(&pacer, due + 2 * PERIOD_60HZ, true, 100);
    EXPECT_EQ(pacer.nextDueUs, due + 2 * PERIOD_60HZ);
    due = pacer.nextDueUs;
    finishFrame(&pacer, due + 1000, true, 100);
    EXPECT_EQ(pacer.nextDueUs, due + PERIOD_60HZ);
}

TEST(FramePacer, FramesThatPresentNothingAreAlwaysOneRefreshApart) {
    // Where the swap waits too: an idle frame has no swap to wait for.
    for (bool swapWaits : {false, true}) {
        FramePacer pacer;
        startFramePacer(&pacer, true, 60, 5000);
        if (swapWaits) present(&pacer, SWAPS_TO_TIME, 500, 15000);
        uint64_t due = pacer.nextDueUs;
        finishFrame(&pacer, due + 200, false, 0);
        EXPECT_EQ(pacer.nextDueUs, due + PERIOD_60HZ) << swapWaits;
        EXPECT_EQ(pacer.swapsTimed, swapWaits ? SWAPS_TO_TIME : 0) << "idle frames are not timed";
    }
}

TEST(FramePacer, RefreshRateSetsThePeriodAndUnpacedNeverWaits) {
    const struct {
        int rate;
        uint64_t period;
    } rates[] = {{0, PERIOD_60HZ}, {60, PERIOD_60HZ}, {75, 13333}, {144, 6944}};
    for (const auto& r : rates) {
        FramePacer pacer;
        startFramePacer(&pacer, true, r.rate, 0);
        EXPECT_EQ(pacer.periodUs, r.period) << r.rate;
    }
    FramePacer unpaced;
    startFramePacer(&unpaced, false, 60, 0);
    present(&unpaced, SWAPS_TO_TIME + 5, 500, 100);
    finishFrame(&unpaced, 900000, false, 0);
    EXPECT_EQ(unpaced.nextDueUs, 900000u) << "due at once, idle frame or not";
}
}  // namespace
