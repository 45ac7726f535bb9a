#pragma once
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
// The game window destroyed by someone else arrives as MsgDestroy, like a
// close request.
bool pollMessage(Message* message);
// Sleeps until an event is waiting; the event stays on the queue.
void waitForMessage();
