#pragma once
// One pending event at a time, translated into the game's messages.

#include "core/input.h"

// Takes one event off the queue. Returns false when the queue is empty.
bool pollMessage(Message* message);
