#include "platform/cursor.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include "platform/sdl/sdl_window.h"

namespace {
// SDL's mouse state on X11 follows motion events, which stop while the
// pointer is outside the window; asking the server is one round trip and
// always right, also outside.
bool queryX11Pointer(SDL_Window* window, int* x, int* y) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Window root, child;
    int rootX, rootY, windowX, windowY;
    unsigned int buttons;
    if (!XQueryPointer(info.info.x11.display, info.info.x11.window, &root, &child, &rootX, &rootY,
                       &windowX, &windowY, &buttons)) {
        return false;  // the pointer is on another screen
    }
    *x = windowX;
    *y = windowY;
    return true;
}

bool confinedNow = false;
}  // namespace

void getCursorPosition(int* x, int* y) {
    SDL_Window* window = sdlGameWindow();
    if (!window || !queryX11Pointer(window, x, y)) SDL_GetMouseState(x, y);
}

void setCursorPosition(int x, int y) {
    if (SDL_Window* window = sdlGameWindow()) SDL_WarpMouseInWindow(window, x, y);
}

void hideSystemCursor() {
    SDL_ShowCursor(SDL_DISABLE);
}

void confineCursor(bool confined) {
    SDL_Window* window = sdlGameWindow();
    if (!window || confined == confinedNow) return;
    confinedNow = confined;
    // SDL applies the grab only while the window has the focus, and drops and
    // retakes it with the focus.
    SDL_SetWindowGrab(window, confined ? SDL_TRUE : SDL_FALSE);
}
