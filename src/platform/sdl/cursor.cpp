#include "platform/cursor.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {
// SDL's global mouse state on X11 is refreshed only by input-extension events,
// which not every server sends for pointer motion; asking the server directly
// is one round trip and always right.
bool queryX11Pointer(int* x, int* y) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (!window) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    Window root, child;
    int rootX, rootY, windowX, windowY;
    unsigned int buttons;
    if (!XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &windowX,
                       &windowY, &buttons)) {
        return false;
    }
    *x = rootX;
    *y = rootY;
    return true;
}
}  // namespace

void getCursorPosition(int* x, int* y) {
    if (!queryX11Pointer(x, y)) SDL_GetGlobalMouseState(x, y);
}

void setCursorPosition(int x, int y) {
    SDL_WarpMouseGlobal(x, y);
}

void hideSystemCursor() {
    SDL_ShowCursor(SDL_DISABLE);
}

// The desktop leaves the pointer free.
void confineCursor(bool) {}
