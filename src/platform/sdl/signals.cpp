#include "platform/signals.h"

#include <signal.h>
#include <unistd.h>

namespace {
void endNow(int) {
    _exit(0);
}
}  // namespace

void endOnTerminationSignals() {
    struct sigaction action = {};
    action.sa_handler = endNow;
    sigemptyset(&action.sa_mask);
    // Replaces SDL's handlers, which only queue a quit event that a modal
    // message box never reads.
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}
