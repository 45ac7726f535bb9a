#pragma once
// What the frame pacer needs of the system: a fine clock, a precise sleep
// (also one cut short by an event) and the display's refresh rate. Every back
// end implements them all.

#include <cstdint>

// Microseconds from an arbitrary start; never goes backwards.
uint64_t microsecondClock();

// Returns once microsecondClock() has reached `deadline`, as close after it as
// the system allows (well under a millisecond on a desktop). A deadline in the
// past returns at once. Events that arrive meanwhile wait in the queue.
void sleepUntil(uint64_t deadline);

// The same, but returns as soon as an event is waiting, leaving it on the
// queue. Returns whether one is.
bool sleepUntilMessage(uint64_t deadline);

// Frames per second of the display that shows the game window, or 0 when the
// system does not say.
int displayRefreshRate();
