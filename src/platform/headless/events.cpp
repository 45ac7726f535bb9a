#include "platform/events.h"

#include "platform/headless/message_queue.h"

// A real back end translates the window system's events into the game's
// messages here; the only ones here are those the game posts itself (a quit
// request).
namespace {
constexpr int QUEUE_SIZE = 16;
Message queue[QUEUE_SIZE];
int first = 0;
int count = 0;
}  // namespace

void postMessage(const Message& message) {
    if (count == QUEUE_SIZE) return;  // the same message is already waiting
    queue[(first + count) % QUEUE_SIZE] = message;
    ++count;
}

bool pollMessage(Message* message) {
    if (count == 0) return false;
    *message = queue[first];
    first = (first + 1) % QUEUE_SIZE;
    --count;
    return true;
}

// A real back end sleeps in the window system's wait. Nothing but the game
// itself posts here, so a wait with nothing waiting sleeps out its time.
bool waitForMessage(uint32_t timeoutMs) {
    if (count > 0) return true;
    sleepForMilliseconds(timeoutMs);
    return count > 0;
}
