#include "platform/services.h"
#include "platform/signals.h"

// A real back end shows a modal box with an OK button and returns when it is
// dismissed. With no display, the copy on standard error is all there is.
void showMessageBoxWithDetail(const char* caption, const char*, const char* detail) {
    echoMessageBox(caption, detail);
    noteMessageBoxOpen(true);
    noteMessageBoxOpen(false);
}
