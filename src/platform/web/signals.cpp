#include "platform/signals.h"

// A page gets no termination signals: closing its tab ends it, and the page
// asks for a save when it is hidden or left (an event of the queue).
void watchTerminationSignals() {}

bool terminationRequested() {
    return false;
}

void noteMessageBoxOpen(bool) {}
