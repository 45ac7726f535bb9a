#include "platform/cursor.h"

#include <emscripten.h>

// A page cannot move the pointer, so the game's cursor is a position of its
// own in canvas pixels: pointer motion moves it, setCursorPosition puts it
// where the game wants it and motion goes on from there, by its movement
// rather than to where the pointer is, until the pointer is locked again or
// let go for the menu.
EM_JS(int, pageCursorX, (), { return Quorvex.cursor.x; });
EM_JS(int, pageCursorY, (), { return Quorvex.cursor.y; });
EM_JS(void, pageSetCursor, (int x, int y), { Quorvex.setCursor(x, y); });
EM_JS(void, pageHideCursor, (), { Quorvex.canvas.style.cursor = 'none'; });
EM_JS(void, pageConfineCursor, (bool confined), { Quorvex.confine(confined); });

void getCursorPosition(int* x, int* y) {
    *x = pageCursorX();
    *y = pageCursorY();
}

void setCursorPosition(int x, int y) {
    pageSetCursor(x, y);
}

void hideSystemCursor() {
    pageHideCursor();
}

void confineCursor(bool confined) {
    pageConfineCursor(confined);
}
