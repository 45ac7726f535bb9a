#include <cstdio>
#include <cstring>

#include "platform/cursor.h"
#include "platform/services.h"
#include "platform/win32/win32.h"

void showMessageBoxWithDetail(const char* caption, const char* text, const char* detail) {
    // The copy on standard error is what a test or a console sees.
    size_t length = std::strlen(detail);
    bool endsWithBreak = length > 0 && detail[length - 1] == '\n';
    std::fprintf(stderr, "%s: %s%s", caption, detail, endsWithBreak ? "" : "\n");
    std::fflush(stderr);
    // A box shown during play must be reachable: the clip would keep the
    // pointer off its OK. The loop confines it again after the next frame.
    confineCursor(false);
    MessageBoxA(nullptr, text, caption, MB_OK);
}

void showMessageBox(const char* caption, const char* text) {
    showMessageBoxWithDetail(caption, text, text);
}
