#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/frame_pacer.h"

namespace {
constexpr uint64_t PERIOD_60HZ = 16666;
constexpr uint64_t SECOND = 1000000;

// A simulated loop behind a display. Each frame starts when the pacer says it
// is due (or when the one before ends), costs the next of `costsUs` (cycled)
// up to its swap, and is presented when the swap returns: at once, or, where
// the display paces swaps (`refreshUs` non-zero), at its next refresh.
struct Loop {
    FramePacer pacer;
    uint64_t clockUs = 0;
    size_t costIndex = 0;

    explicit Loop(int refreshRate) { startFramePacer(&pacer, true, refreshRate, clockUs); }

    struct Played {
        int presented = 0;
        uint64_t heldUs = 0;  // how long the pacer kept frames from starting
        double rate(uint64_t us) const { return presented * double(SECOND) / double(us); }
    };

    Played play(uint64_t forUs, const std::vector<uint64_t>& costsUs, uint64_t refreshUs) {
        Played played;
        uint64_t until = clockUs + forUs;
        while (clockUs < until) {
            uint64_t start = std::max(clockUs, pacer.nextDueUs);
            played.heldUs += start - clockUs;
            uint64_t end = start + costsUs[costIndex++ % costsUs.size()];
            if (refreshUs) end = (end + refreshUs - 1) / refreshUs * refreshUs;
            finishFrame(&pacer, end, true);
            clockUs = end;
            ++played.presented;
        }
        return played;
    }
};

// Frame costs as llvmpipe and a few displays gave them, in microseconds.
const std::vector<uint64_t> XVFB_MENU = {310, 280, 450, 300, 2900, 330};
const std::vector<uint64_t> LLVMPIPE_15_THREADS = {6100, 7400, 8900, 6800, 7700, 6300, 9000};
const std::vector<uint64_t> LLVMPIPE_2_THREADS = {11200, 13900, 12400, 18800, 11900, 12800, 14100};
const std::vector<uint64_t> LOADED_MACHINE = {21000, 26500, 19800, 31000, 23400};
const std::vector<uint64_t> LIGHT_GPU_FRAME = {1800, 2100, 1900, 2600};
const std::vector<uint64_t> HEAVY_GPU_FRAME = {9100, 14800, 12000, 15900};
const std::vector<uint64_t> OVER_BUDGET_60HZ = {18500, 19700, 17900};
const std::vector<uint64_t> LOAD_SPIKE = {48000, 61000, 39000};

TEST(FramePacer, HoldsTheDisplaysRateWhateverTheSwapDoes) {
    const struct {
        const char* what;
        int rate;
        uint64_t refreshUs;  // 0: the swap returns at once
        const std::vector<uint64_t>& costs;
        double lowest, highest;  // frames a second
        bool pacerSleeps;        // or else the swap alone paces the loop
    } cases[] = {
        {"fast swaps that do not wait", 60, 0, XVFB_MENU, 59.5, 60.5, true},
        {"slow swaps that do not wait, rasterised in the swap", 60, 0, LLVMPIPE_15_THREADS, 59.5,
         60.5, true},
        {"slower still, now and then over a refresh", 60, 0, LLVMPIPE_2_THREADS, 57, 60.5, true},
        {"frames slower than the display: nothing to hold back", 60, 0, LOADED_MACHINE, 30, 50,
         false},
        {"vsync at 60 Hz, a light frame", 60, 16667, LIGHT_GPU_FRAME, 59.5, 60.5, false},
        {"vsync at 60 Hz, a heavy frame", 60, 16667, HEAVY_GPU_FRAME, 59.5, 60.5, false},
        {"vsync at 144 Hz", 144, 6944, LIGHT_GPU_FRAME, 143, 145, false},
        {"vsync at 60 Hz, every frame misses a refresh", 60, 16667, OVER_BUDGET_60HZ, 29.5, 30.5,
         false},
    };
    for (const auto& c : cases) {
        Loop loop(c.rate);
        loop.play(SECOND, c.costs, c.refreshUs);  // judged within the first second
        Loop::Played played = loop.play(3 * SECOND, c.costs, c.refreshUs);
        EXPECT_GE(played.rate(3 * SECOND), c.lowest) << c.what;
        EXPECT_LE(played.rate(3 * SECOND), c.highest) << c.what;
        EXPECT_EQ(played.heldUs > 0, c.pacerSleeps) << c.what << ": held " << played.heldUs;
        EXPECT_EQ(loop.pacer.swapWaits, !c.pacerSleeps) << c.what;
    }
}

TEST(FramePacer, JudgesAgainWhenTheLoadOrTheDisplayChanges) {
    // What the loop meets first, then what it meets for the rest of the run.
    const struct {
        const char* what;
        const std::vector<uint64_t>& firstCosts;
        uint64_t firstRefreshUs;
        const std::vector<uint64_t>& thenCosts;
        uint64_t thenRefreshUs;
    } cases[] = {
        {"a start under load, then an idle machine", LOADED_MACHINE, 0, LLVMPIPE_15_THREADS, 0},
        {"a load spike in unpaced swaps", LOAD_SPIKE, 0, XVFB_MENU, 0},
        {"a load spike behind vsync", LOAD_SPIKE, 16667, HEAVY_GPU_FRAME, 16667},
        {"the window moved to a display that paces swaps", XVFB_MENU, 0, LIGHT_GPU_FRAME, 16667},
        {"the window moved to one that does not", LIGHT_GPU_FRAME, 16667, XVFB_MENU, 0},
    };
    for (const auto& c : cases) {
        Loop loop(60);
        loop.play(SECOND, XVFB_MENU, c.firstRefreshUs);
        loop.play(SECOND, c.firstCosts, c.firstRefreshUs);
        // Time to judge again: a look every few frames, and half the window
        // to turn.
        loop.play(2 * SECOND, c.thenCosts, c.thenRefreshUs);
        Loop::Played played = loop.play(2 * SECOND, c.thenCosts, c.thenRefreshUs);
        EXPECT_GE(played.rate(2 * SECOND), 59.5) << c.what;
        EXPECT_LE(played.rate(2 * SECOND), 60.5) << c.what;
        // Behind a waiting swap a sleep of the pacer's would only add a
        // refresh of lag now and then.
        if (c.thenRefreshUs) {
            EXPECT_EQ(played.heldUs, 0u) << c.what;
        }
    }
}

TEST(FramePacer, SpacedFramesKeepAnEvenBeatAndALateOneStartsItAgain) {
    Loop loop(60);
    loop.play(SECOND, XVFB_MENU, 0);
    ASSERT_FALSE(loop.pacer.swapWaits);
    FramePacer& pacer = loop.pacer;
    // Frames of varying length land on the same beat, but for the look, which
    // takes its beat early.
    uint64_t beat = pacer.beatUs;
    for (int i = 0; i < 2 * FRAMES_PER_LOOK; ++i) {
        uint64_t end = std::max(pacer.nextDueUs, loop.clockUs) + (i % 2 ? 1000u : 9000u);
        finishFrame(&pacer, end, true);
        loop.clockUs = end;
        beat += PERIOD_60HZ;
        EXPECT_EQ(pacer.beatUs, beat) << i;
        EXPECT_EQ(pacer.nextDueUs, pacer.nextRunsFree ? end : beat) << i;
    }
    // A frame that ran two refreshes long is followed at once, not by a burst
    // of frames to catch up.
    uint64_t late = pacer.beatUs + 2 * PERIOD_60HZ;
    finishFrame(&pacer, late, true);
    EXPECT_EQ(pacer.beatUs, late);
    finishFrame(&pacer, late + 1000, true);
    EXPECT_EQ(pacer.beatUs, late + PERIOD_60HZ);
}

TEST(FramePacer, FramesThatPresentNothingAreAlwaysOneRefreshApartAndTellNothing) {
    // Where the swap waits too: an idle frame has no swap to wait for.
    for (uint64_t refreshUs : {uint64_t{0}, uint64_t{16667}}) {
        Loop loop(60);
        loop.play(SECOND, XVFB_MENU, refreshUs);
        bool judged = loop.pacer.swapWaits;
        ASSERT_EQ(judged, refreshUs != 0);
        uint64_t due = loop.pacer.nextDueUs;
        for (int i = 0; i < 3 * SPACINGS_JUDGED; ++i) {
            finishFrame(&loop.pacer, due + 200, false);
            EXPECT_EQ(loop.pacer.nextDueUs, due + PERIOD_60HZ) << refreshUs;
            due = loop.pacer.nextDueUs;
        }
        EXPECT_EQ(loop.pacer.swapWaits, judged) << "idle frames are not judged";
        // Nor is the first presented frame after them, which the pacer held.
        finishFrame(&loop.pacer, due + 300, true);
        EXPECT_EQ(loop.pacer.swapWaits, judged);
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
    for (uint64_t end = 300; end < SECOND; end += 300) finishFrame(&unpaced, end, true);
    finishFrame(&unpaced, 2 * SECOND, false);
    EXPECT_EQ(unpaced.nextDueUs, 2 * SECOND) << "due at once, idle frame or not";
}
}  // namespace
