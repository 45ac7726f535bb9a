#include "platform/cursor.h"
#include "platform/services.h"
#include "platform/signals.h"
#include "platform/win32/win32.h"

void showMessageBoxWithDetail(const char* caption, const char* text, const char* detail) {
    echoMessageBox(caption, detail);
    // A box shown during play must be reachable: the clip would keep the
    // pointer off its OK. The loop confines it again after the next frame.
    confineCursor(false);
    noteMessageBoxOpen(true);
    MessageBoxA(nullptr, text, caption, MB_OK);
    noteMessageBoxOpen(false);
}
