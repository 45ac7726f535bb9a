#pragma once
#include <cstdint>

// When the next frame is due: one display refresh after the previous one.
// Where the buffer swap waits for the display (judged from the first swaps),
// the swap paces the loop and the pacer adds nothing; where it returns at once
// (Xvfb, many virtual machines, some drivers), the pacer's sleep does. A
// frame that presents nothing (the idle menu) has no swap to wait for, so it
// is always spaced so. The game's clock is untouched: dt still comes from the
// millisecond clock.
constexpr int SWAPS_TO_TIME = 30;

struct FramePacer {
    bool sleeps;  // false: every frame is due at once, as in the plain loop
    uint64_t periodUs;
    int swapsTimed;
    uint64_t swapUs[SWAPS_TO_TIME];
    bool decided;    // SWAPS_TO_TIME swaps have been timed
    bool swapWaits;  // their median took half a refresh or more
    uint64_t nextDueUs;
};

// refreshRate 0 (unknown) counts as 60 Hz.
void startFramePacer(FramePacer* pacer, bool sleeps, int refreshRate, uint64_t nowUs);
// After each frame, at nowUs: whether it was presented and how long its swap took.
void finishFrame(FramePacer* pacer, uint64_t nowUs, bool presented, uint64_t swapUs);
// Sleeps until the next frame is due, or less when an event comes first, so
// input is handled as soon as it arrives.
void waitForFrameDue(const FramePacer& pacer, uint64_t nowUs);
