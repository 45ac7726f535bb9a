#include "platform/signals.h"

#include "platform/win32/win32.h"

namespace {
// Windows has no SIGTERM: Ctrl+C, Ctrl+Break and closing the console the game
// was started from are what it has instead.
BOOL WINAPI endNow(DWORD) {
    ExitProcess(0);
}
}  // namespace

void endOnTerminationSignals() {
    SetConsoleCtrlHandler(endNow, TRUE);
}
