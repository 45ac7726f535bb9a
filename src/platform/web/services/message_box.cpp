#include <emscripten.h>

#include "platform/services.h"

// A dialog drawn in the page over the game; the game waits until OK.
EM_ASYNC_JS(void, pageShowDialog, (const char* caption, const char* text),
            { await Quorvex.showDialog(UTF8ToString(caption), UTF8ToString(text)); });

void showMessageBoxWithDetail(const char* caption, const char* text, const char* detail) {
    echoMessageBox(caption, detail);
    pageShowDialog(caption, text);
}
