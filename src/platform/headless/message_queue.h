#pragma once
// The headless back end's own queue of messages, which its events.cpp reads.

#include <cstdint>

#include "core/input.h"

// Queues a message behind those waiting (the quit request posts MsgQuit).
void postMessage(const Message& message);

// Sleeps that long on the steady clock.
void sleepForMilliseconds(uint32_t milliseconds);
