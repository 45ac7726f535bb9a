#include "platform/signals.h"

#include "platform/win32/win32.h"

namespace {
volatile LONG requested = 0;
volatile LONG boxOpen = 0;

// Windows has no SIGTERM: Ctrl+C, Ctrl+Break and closing the console the game
// was started from are what it has instead. The handler runs on a thread of
// its own while the game's loop goes on.
BOOL WINAPI onTermination(DWORD kind) {
    InterlockedExchange(&requested, 1);
    if (boxOpen) ExitProcess(0);
    // The console's close, logoff and shutdown end the process once the
    // handler returns: wait for the loop to save and end it first.
    if (kind == CTRL_CLOSE_EVENT || kind == CTRL_LOGOFF_EVENT || kind == CTRL_SHUTDOWN_EVENT) {
        Sleep(10000);
    }
    return TRUE;
}
}  // namespace

void watchTerminationSignals() {
    SetConsoleCtrlHandler(onTermination, TRUE);
}

bool terminationRequested() {
    return requested != 0;
}

void noteMessageBoxOpen(bool open) {
    InterlockedExchange(&boxOpen, open ? 1 : 0);
    if (open && requested) ExitProcess(0);
}
