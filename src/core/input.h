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
    // The window lost the keyboard focus (another window, a notification).
    MsgFocusLost,
    // The system asks for the run to be saved now: the session is ending, or
    // the page is hidden or being left, and the game may not get another word.
    MsgSaveRun,
};

struct Message {
    MessageKind kind;
    Key key;  // for MsgKeyDown / MsgKeyUp; KeyNone for a key the game has no name for
};
