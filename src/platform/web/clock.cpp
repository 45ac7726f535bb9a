/*
 * Both clocks give emscripten_get_now in whole milliseconds, wrapping at 2^32.
 */
#include "platform/clock.h"

#include <emscripten.h>

uint32_t millisecondClock() {
    return static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now()));
}

uint32_t tickCount() {
    return millisecondClock();
}
