/*
 * Ends the game through its message queue, or at once.
 */
#include <cstdio>

#include "platform/services.h"
#include "platform/win32/win32.h"

void requestQuit() {
    PostQuitMessage(0);
}

void exitProcessNow() {
    std::fflush(stderr);
    ExitProcess(0);
}
