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

namespace {
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

// Sleep's and the timers' default granularity is the system tick, 15.6 ms;
// a 1 ms timer period, asked for as long as the game runs, brings Sleep,
// the event waits and timeGetTime (the frame clock) to about a millisecond.
struct FineTimerPeriod {
    bool granted = timeBeginPeriod(1) == TIMERR_NOERROR;
    ~FineTimerPeriod() {
        if (granted) timeEndPeriod(1);
    }
} fineTimerPeriod;

// A timer that ends within a fraction of a millisecond, where Windows has one
// (Windows 10 1803 on); elsewhere a plain one, fine to the timer period.
HANDLE frameTimer() {
    static const HANDLE timer = [] {
        HANDLE made = CreateWaitableTimerExW(
            nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
        if (!made) made = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
        return made;
    }();
    return timer;
}
}  // namespace

namespace {
// Arms the frame timer for `deadline`; false where there is no timer.
bool armFrameTimer(uint64_t deadline, uint64_t now) {
    HANDLE timer = frameTimer();
    LARGE_INTEGER due;
    due.QuadPart = -static_cast<LONGLONG>((deadline - now) * 10u);  // relative, in 100 ns
    return timer && SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE);
}
}  // namespace

void sleepUntil(uint64_t deadline) {
    // Blocked in the kernel all the way: spinning or yielding out the last
    // stretch would keep a core (and, under Wine, wineserver) busy.
    for (;;) {
        uint64_t now = microsecondClock();
        if (now >= deadline) return;
        if (armFrameTimer(deadline, now))
            WaitForSingleObject(frameTimer(), INFINITE);
        else
            Sleep(static_cast<DWORD>((deadline - now + 999) / 1000));
    }
}

bool sleepUntilMessage(uint64_t deadline) {
    // One wait for both, the fewest calls into the system (and wineserver).
    // The caller has just emptied the queue of translated messages.
    for (;;) {
        uint64_t now = microsecondClock();
        if (now >= deadline) return false;
        HANDLE timer = frameTimer();
        bool armed = armFrameTimer(deadline, now);
        DWORD woke = MsgWaitForMultipleObjectsEx(
            armed ? 1 : 0, armed ? &timer : nullptr,
            armed ? INFINITE : static_cast<DWORD>((deadline - now + 999) / 1000), QS_ALLINPUT,
            MWMO_INPUTAVAILABLE);
        if (woke == WAIT_OBJECT_0 + (armed ? 1 : 0)) return true;
    }
}

int displayRefreshRate() {
    DEVMODEA mode = {};
    mode.dmSize = sizeof(mode);
    if (!EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode)) return 0;
    // 0 and 1 stand for the hardware's default rate, which Windows does not name.
    return mode.dmDisplayFrequency > 1 ? static_cast<int>(mode.dmDisplayFrequency) : 0;
}
