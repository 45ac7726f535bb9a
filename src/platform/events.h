#pragma once
// One pending event at a time, translated into the game's messages.

#include <cstdint>

#include "core/input.h"

// Takes one event off the queue. Returns false when the queue is empty.
// The game window destroyed by someone else arrives as MsgDestroy, like a
// close request.
bool pollMessage(Message* message);

// Sleeps until an event is waiting or `timeoutMs` milliseconds have passed,
// whichever comes first, without taking the event off the queue. Returns
// whether an event is waiting. Costs no CPU while it waits; it may wake up to
// a millisecond or so late, so a frame deadline is met with sleepUntil.
bool waitForMessage(uint32_t timeoutMs);
