/*
 * Two Windows millisecond counters, each wrapping to zero after 49.7 days.
 */
#include "platform/clock.h"

#include "platform/win32/win32.h"

uint32_t millisecondClock() {
    return timeGetTime();
}

uint32_t tickCount() {
    return GetTickCount();
}
