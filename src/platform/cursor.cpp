/*
 * Hands each pointer call straight to SDL and keeps no state itself.
 */
#include "platform/cursor.h"

#include <SDL.h>

void getCursorPosition(int* x, int* y) {
    SDL_GetGlobalMouseState(x, y);
}

void setCursorPosition(int x, int y) {
    SDL_WarpMouseGlobal(x, y);
}

void hideSystemCursor() {
    SDL_ShowCursor(SDL_DISABLE);
}
