/*
 * Both clocks read SDL's millisecond counter, which wraps after 49 days.
 */
#include "platform/clock.h"

#include <SDL.h>

uint32_t millisecondClock() {
    return SDL_GetTicks();
}

uint32_t tickCount() {
    return SDL_GetTicks();
}
