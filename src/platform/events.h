#pragma once
#include <cstdint>

// One pending event at a time, translated into the messages the window
// procedure understands.

enum MessageKind {
    MsgCreate,
    MsgDestroy,
    MsgKeyDown,
    MsgKeyUp,
    MsgLeftButtonDown,
    MsgLeftButtonUp,
    MsgQuit,
    MsgOther,
};

constexpr int VK_ESCAPE_CODE = 27;

struct Message {
    MessageKind kind;
    int key;  // virtual-key code for MsgKeyDown / MsgKeyUp, 0 when the key has none
};

// Takes one event off the queue. Returns false when the queue is empty.
bool pollMessage(Message* message);

// Sleeps until an event is waiting or `timeoutMs` milliseconds have passed,
// whichever comes first, without taking the event off the queue. Returns
// whether an event is waiting. Costs no CPU while it waits; it may wake up to
// a millisecond or so late, so a frame deadline is met with sleepUntil.
bool waitForMessage(uint32_t timeoutMs);
