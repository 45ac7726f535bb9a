#include <unistd.h>

#include <cstdio>

#include "platform/headless/message_queue.h"
#include "platform/services.h"

// A real back end posts its window system's quit event.
void requestQuit() {
    postMessage(Message{MsgQuit, KeyNone});
}

void exitProcessNow() {
    std::fflush(stderr);
    _exit(0);
}
