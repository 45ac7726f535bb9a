#include "platform/frame_timing.h"

#include <SDL.h>
#include <time.h>

#include <cerrno>

#include "platform/sdl/sdl_window.h"

uint64_t microsecondClock() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000u +
           static_cast<uint64_t>(now.tv_nsec) / 1000u;
}

void sleepUntil(uint64_t deadline) {
    // An absolute deadline on the same clock: a signal that cuts the sleep
    // short resumes it without drifting.
    timespec until;
    until.tv_sec = static_cast<time_t>(deadline / 1000000u);
    until.tv_nsec = static_cast<long>(deadline % 1000000u) * 1000;
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

int displayRefreshRate() {
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(sdlGameDisplayIndex(), &mode) != 0) return 0;
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}
