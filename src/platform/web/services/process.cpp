#include <emscripten.h>

#include <cstdio>

#include "platform/services.h"

EM_JS(void, pageQueueQuit, (), { Quorvex.queueQuit(); });
// A tab cannot close itself: the page shows that the game has ended, and the
// program stays suspended for good where it is (an _exit would surface in the
// page as an uncaught exception). No arrow functions in these bodies: the
// formatter splits "=>".
EM_ASYNC_JS(void, pageEndForGood, (), {
    Quorvex.showEnded();
    await new Promise(function(){});
});

void requestQuit() {
    pageQueueQuit();
}

void exitProcessNow() {
    std::fflush(stderr);
    pageEndForGood();
}
