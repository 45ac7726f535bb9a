#include <cstdio>
#include <cstring>

#include "platform/services.h"
#include "platform/win32/win32.h"

void showMessageBox(const char* caption, const char* text) {
    // The copy on standard error is what a test or a console sees.
    size_t length = std::strlen(text);
    bool endsWithBreak = length > 0 && text[length - 1] == '\n';
    std::fprintf(stderr, "%s: %s%s", caption, text, endsWithBreak ? "" : "\n");
    std::fflush(stderr);
    MessageBoxA(nullptr, text, caption, MB_OK);
}
