#include <emscripten.h>

#include <cstdio>
#include <cstring>

#include "platform/services.h"

// A dialog drawn in the page over the game; the game waits until OK.
EM_ASYNC_JS(void, pageShowDialog, (const char* caption, const char* text),
            { await Quorvex.showDialog(UTF8ToString(caption), UTF8ToString(text)); });

void showMessageBox(const char* caption, const char* text) {
    size_t length = std::strlen(text);
    bool endsWithBreak = length > 0 && text[length - 1] == '\n';
    std::fprintf(stderr, "%s: %s%s", caption, text, endsWithBreak ? "" : "\n");
    std::fflush(stderr);
    pageShowDialog(caption, text);
}
