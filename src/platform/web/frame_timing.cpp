#include "platform/frame_timing.h"

#include <emscripten.h>

// The browser shows a frame at its next animation frame, which the swap waits
// for (window.cpp), so drawn frames are paced by the display; the menu's idle
// frames, which draw nothing, are spaced by the sleep below and hand the page
// back to the browser meanwhile.

EM_ASYNC_JS(void, pageSleep, (double milliseconds),
            { await new Promise(function(resolve) { setTimeout(resolve, milliseconds); }); });

uint64_t microsecondClock() {
    return static_cast<uint64_t>(emscripten_get_now() * 1000.0);
}

// A timer is the finest sleep a page has: it may end a few milliseconds late.
void sleepUntil(uint64_t deadline) {
    uint64_t now = microsecondClock();
    if (now < deadline) pageSleep(static_cast<double>(deadline - now) / 1000.0);
}

// Browsers do not tell; the pacer then counts 60 Hz.
int displayRefreshRate() {
    return 0;
}
