#pragma once
// The game's own names for what the player and the window system tell it.
// Back ends translate their events into these.

#include <cstdint>

// Key codes keep the values of the virtual-key codes the game was designed
// around, so keyDown is indexed the same on every platform: Escape is 27.
enum Key : uint8_t {
    KeyNone = 0,
    KeyBackspace = 0x08,
    KeyTab = 0x09,
    KeyReturn = 0x0D,
    KeyEscape = 27,
    KeySpace = 0x20,
    KeyLeft = 0x25,
    KeyUp = 0x26,
    KeyRight = 0x27,
    KeyDown = 0x28,
    // The digits and the letters run in order between these.
    Key0 = '0',
    Key9 = '9',
    KeyA = 'A',
    KeyZ = 'Z',
};

enum MessageKind {
    MsgCreate,
    MsgDestroy,
    MsgKeyDown,
    MsgKeyUp,
    MsgLeftButtonDown,
    MsgLeftButtonUp,
    MsgQuit,
    MsgOther,
    // The window's drawing size changed (the browser's canvas follows its page).
    MsgResized,
};

struct Message {
    MessageKind kind;
    Key key;  // for MsgKeyDown / MsgKeyUp; KeyNone for a key the game has no name for
};
