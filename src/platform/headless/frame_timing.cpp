#include "platform/frame_timing.h"

#include <chrono>
#include <thread>

#include "platform/events.h"

// The clock is clock.cpp's, shared with the millisecond clock.

// A real back end sleeps on the system's finest absolute timer.
void sleepUntil(uint64_t deadline) {
    for (uint64_t now = microsecondClock(); now < deadline; now = microsecondClock()) {
        std::this_thread::sleep_for(std::chrono::microseconds(deadline - now));
    }
}

// A real back end wakes for an event as well; nothing but the game itself
// posts here, and it cannot while it sleeps, so only one already waiting counts.
bool sleepUntilMessage(uint64_t deadline) {
    if (waitForMessage(0u)) return true;
    sleepUntil(deadline);
    return false;
}

// A real back end asks the display that shows the window; there is none, so
// the pacer keeps its own rate.
int displayRefreshRate() {
    return 0;
}
