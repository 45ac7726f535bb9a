#pragma once
#include <cstdint>

// When the next frame is due: one display refresh after the previous one.
// Whether the buffer swap waits for the display is judged from what it does:
// a loop that runs free behind a waiting swap presents one refresh apart,
// whatever each frame costs, and one behind a swap that returns at once
// (Xvfb, many virtual machines, some drivers) as fast as its frames go. The
// judgment is kept over a sliding window of such free-running spacings and
// made again after each, so a slow start, a load that comes and goes, a moved
// window or a changed mode cannot leave the loop unpaced or paced twice over.
// While the pacer spaces the frames itself, every few frames one runs free to
// look again. A frame that presents nothing (the idle menu) has no swap to
// wait for, so it is always spaced. The game's clock is untouched: dt still
// comes from the millisecond clock.
constexpr int SPACINGS_JUDGED = 15;
// Spacings needed before the first judgment; until then the loop runs free.
constexpr int SPACINGS_TO_JUDGE = 5;
// While spaced, one presented frame in this many lets the next run free.
constexpr int FRAMES_PER_LOOK = 8;

struct FramePacer {
    bool sleeps;  // false: every frame is due at once, as in the plain loop
    uint64_t periodUs;
    uint64_t nextDueUs;
    uint64_t beatUs;    // the spaced frames' schedule, kept across a free look
    bool swapWaits;     // free-running frames present no faster than the display
    bool nextRunsFree;  // the next frame starts as soon as this one ends
    bool lastPresented;
    uint64_t lastPresentUs;
    uint64_t spacingUs[SPACINGS_JUDGED];  // a ring of free-running spacings
    int spacingCount;
    int spacingNext;
    int framesSinceLook;
};

// refreshRate 0 (unknown) counts as 60 Hz.
void startFramePacer(FramePacer* pacer, bool sleeps, int refreshRate, uint64_t nowUs);
// After each frame, at nowUs (just after its swap): whether it was presented.
void finishFrame(FramePacer* pacer, uint64_t nowUs, bool presented);
// Sleeps until the next frame is due, or less when an event comes first, so
// input is handled as soon as it arrives.
void waitForFrameDue(const FramePacer& pacer, uint64_t nowUs);
