#include <emscripten.h>

#include <cstdio>
#include <cstring>

#include "platform/services.h"

// A dialog drawn in the page over the game; the game waits until OK.
EM_ASYNC_JS(void, pageShowDialog, (const char* caption, const char* text),
            { await Quorvex.showDialog(UTF8ToString(caption), UTF8ToString(text)); });

void showMessageBoxWithDetail(const char* caption, const char* text, const char* detail) {
    size_t length = std::strlen(detail);
    bool endsWithBreak = length > 0 && detail[length - 1] == '\n';
    std::fprintf(stderr, "%s: %s%s", caption, detail, endsWithBreak ? "" : "\n");
    std::fflush(stderr);
    pageShowDialog(caption, text);
}

void showMessageBox(const char* caption, const char* text) {
    showMessageBoxWithDetail(caption, text, text);
}
