#include <emscripten.h>
#include <unistd.h>

#include <cstdio>

#include "platform/services.h"

EM_JS(void, pageQueueQuit, (), { Quorvex.queueQuit(); });
EM_JS(void, pageShowEnded, (), { Quorvex.showEnded(); });

void requestQuit() {
    pageQueueQuit();
}

// A tab cannot close itself: the page shows that the game has ended, and
// _exit stops the program where it is.
void exitProcessNow() {
    std::fflush(stderr);
    pageShowEnded();
    _exit(0);
}
