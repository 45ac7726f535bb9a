#include "platform/clock.h"

#include <emscripten.h>

// The page's clock stops while the page is hidden: the browser draws no frames
// then, and the game would otherwise see the whole absence as one frame.
EM_JS(double, pageClockMilliseconds, (), { return Quorvex.now(); });

uint32_t millisecondClock() {
    return static_cast<uint32_t>(static_cast<uint64_t>(pageClockMilliseconds()));
}

uint32_t tickCount() {
    return millisecondClock();
}
