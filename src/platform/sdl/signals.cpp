#include "platform/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>

namespace {
volatile sig_atomic_t requested = 0;
volatile sig_atomic_t boxOpen = 0;

// SDL shows an X11 message box from a child process it forks; ended alone,
// the game would leave the box on screen. The handler may only make plain
// system calls, so the path of the list of the main thread's children is
// made beforehand.
char childrenPath[64];

void endNow() {
    int fd = open(childrenPath, O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        char text[256];
        ssize_t length = read(fd, text, sizeof text);
        close(fd);
        pid_t child = 0;
        for (ssize_t i = 0; i < length; ++i) {
            if (text[i] >= '0' && text[i] <= '9') {
                child = child * 10 + (text[i] - '0');
            } else if (child > 0) {
                kill(child, SIGKILL);
                child = 0;
            }
        }
        if (child > 0) kill(child, SIGKILL);
    }
    _exit(0);
}

void onTermination(int) {
    requested = 1;
    if (boxOpen) endNow();
}
}  // namespace

void watchTerminationSignals() {
    int pid = static_cast<int>(getpid());
    std::snprintf(childrenPath, sizeof childrenPath, "/proc/%d/task/%d/children", pid, pid);
    struct sigaction action = {};
    action.sa_handler = onTermination;
    sigemptyset(&action.sa_mask);
    // Replaces SDL's handlers, which only queue a quit event that a modal
    // message box never reads.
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

void noteMessageBoxOpen(bool open) {
    boxOpen = open ? 1 : 0;
    // A request that came just before the box: the box would hide it.
    if (open && requested) endNow();
}
