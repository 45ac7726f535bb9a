#include <emscripten.h>
#include <unistd.h>

#include <cstdio>

#include "platform/services.h"

EM_JS(void, pageQueueQuit, (), { Quorvex.queueQuit(); });

void requestQuit() {
    pageQueueQuit();
}

// The page shows that the game has ended (a tab cannot close itself).
void exitProcessNow() {
    std::fflush(stderr);
    _exit(0);
}
