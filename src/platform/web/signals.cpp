#include "platform/signals.h"

// A page gets no termination signals: closing its tab ends it.
void endOnTerminationSignals() {}
