#include "platform/events.h"
#include "platform/frame_timing.h"

// For back ends whose event wait takes a timeout in milliseconds and may wake
// up late (the desktop and the browser): the coarse wait stops a millisecond
// early and the precise sleep does the rest.
bool sleepUntilMessage(uint64_t deadline) {
    uint64_t now = microsecondClock();
    if (now >= deadline) return false;
    uint64_t left = deadline - now;
    if (left > 2000 && waitForMessage(static_cast<uint32_t>(left / 1000 - 1))) return true;
    sleepUntil(deadline);
    return false;
}
