#include "platform/cursor.h"

#include "platform/win32/win32.h"

void getCursorPosition(int* x, int* y) {
    POINT point = {};
    GetCursorPos(&point);
    // The game works in the window's own pixels, wherever the window is.
    if (HWND window = gameWindowHandle()) ScreenToClient(window, &point);
    *x = point.x;
    *y = point.y;
}

void setCursorPosition(int x, int y) {
    POINT point = {x, y};
    if (HWND window = gameWindowHandle()) ClientToScreen(window, &point);
    SetCursorPos(point.x, point.y);
}

void hideSystemCursor() {
    ShowCursor(FALSE);
}
