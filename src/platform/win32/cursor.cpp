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

void confineCursor(bool confined) {
    HWND window = gameWindowHandle();
    // Windows keeps a clip after the focus goes; it is dropped here then, and
    // taken again when the window is in front once more.
    bool wanted = confined && window && GetForegroundWindow() == window;
    RECT current;
    GetClipCursor(&current);
    if (!wanted) {
        RECT screen = {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                       GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                       GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
        if (!EqualRect(&current, &screen)) ClipCursor(nullptr);
        return;
    }
    RECT client;
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    if (!EqualRect(&current, &client)) ClipCursor(&client);
}
