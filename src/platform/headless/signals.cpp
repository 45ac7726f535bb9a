#include "platform/signals.h"

#include <signal.h>
#include <unistd.h>

// A real back end catches what its system sends to end a program. This one
// runs on POSIX systems: SIGTERM, SIGINT and SIGHUP are noted, SIGPIPE is
// ignored.
namespace {
volatile sig_atomic_t requested = 0;
volatile sig_atomic_t boxOpen = 0;

void onTermination(int) {
    requested = 1;
    if (boxOpen) _exit(0);
}
}  // namespace

void watchTerminationSignals() {
    struct sigaction action = {};
    action.sa_handler = onTermination;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

bool terminationRequested() {
    return requested != 0;
}

// A box here never waits (services/message_box.cpp), but the contract holds.
void noteMessageBoxOpen(bool open) {
    boxOpen = open ? 1 : 0;
    if (open && requested) _exit(0);
}
