#include "platform/cursor.h"

// No pointer device: the position is the last one set, so a test (the soak)
// steers the paddle by setting it.
namespace {
int cursorX = 0;
int cursorY = 0;
}  // namespace

// A real back end asks the window system where the pointer is, in the
// window's client pixels.
void getCursorPosition(int* x, int* y) {
    *x = cursorX;
    *y = cursorY;
}

// A real back end warps the pointer there.
void setCursorPosition(int x, int y) {
    cursorX = x;
    cursorY = y;
}

// A real back end hides the system's pointer over the window (the game draws
// its own).
void hideSystemCursor() {}

// A real back end grabs the pointer while the window has the focus, and lets
// it go otherwise.
void confineCursor(bool) {}
