#include "platform/frame_timing.h"

#include "platform/win32/win32.h"

namespace {
uint64_t counterFrequency() {
    static const uint64_t frequency = [] {
        LARGE_INTEGER value;
        QueryPerformanceFrequency(&value);
        return static_cast<uint64_t>(value.QuadPart);
    }();
    return frequency;
}
}  // namespace

uint64_t microsecondClock() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    uint64_t ticks = static_cast<uint64_t>(now.QuadPart);
    uint64_t frequency = counterFrequency();
    // Whole seconds and the rest apart, so the product cannot overflow.
    return ticks / frequency * 1000000u + ticks % frequency * 1000000u / frequency;
}

void sleepUntil(uint64_t deadline) {
    // Sleep's default granularity is the system tick, 15.6 ms: a 1 ms timer
    // period for the process, asked once, brings it to about a millisecond.
    static const bool finePeriod = timeBeginPeriod(1) == TIMERR_NOERROR;
    (void)finePeriod;
    for (;;) {
        uint64_t now = microsecondClock();
        if (now >= deadline) return;
        uint64_t left = deadline - now;
        // Sleep may overshoot by a millisecond: it is left to wake early, and
        // the last stretch yields the processor until the deadline.
        if (left > 2000)
            Sleep(static_cast<DWORD>(left / 1000 - 1));
        else
            SwitchToThread();
    }
}

int displayRefreshRate() {
    DEVMODEA mode = {};
    mode.dmSize = sizeof(mode);
    if (!EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode)) return 0;
    // 0 and 1 stand for the hardware's default rate, which Windows does not name.
    return mode.dmDisplayFrequency > 1 ? static_cast<int>(mode.dmDisplayFrequency) : 0;
}
