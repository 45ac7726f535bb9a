/*
 * Ends the game by a queued SDL event or at once through _exit.
 */
#include <SDL.h>
#include <unistd.h>

#include <cstdio>

#include "platform/services.h"

void requestQuit() {
    SDL_Event event = {};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

void exitProcessNow() {
    std::fflush(stderr);
    _exit(0);
}
