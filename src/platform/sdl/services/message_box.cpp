#include <SDL.h>

#include "platform/cursor.h"
#include "platform/services.h"
#include "platform/signals.h"

void showMessageBoxWithDetail(const char* caption, const char* text, const char* detail) {
    echoMessageBox(caption, detail);
    // A box shown during play must be reachable: the pointer is confined to the
    // game window then, and its grab would keep the clicks from the box. The
    // loop confines it again after the next frame.
    confineCursor(false);
    // Returns at once when no box can be shown (no display).
    noteMessageBoxOpen(true);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr);
    noteMessageBoxOpen(false);
}
