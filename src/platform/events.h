#pragma once
// One pending event at a time, translated into the game's messages.

#include "core/input.h"

// Takes one event off the queue. Returns false when the queue is empty.
// The game window destroyed by someone else arrives as MsgDestroy, like a
// close request.
bool pollMessage(Message* message);
// Sleeps until an event is waiting; the event stays on the queue.
void waitForMessage();
