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
    KeyD = 'D',
    KeyM = 'M',
    KeyZ = 'Z',
    // A gamepad's controls, under the codes Windows gives them, so every back
    // end reports the pad as keys. The stick leaning left or right counts as
    // a key of its own, apart from the D-pad.
    KeyPadA = 0xC3,
    KeyPadLeft = 0xCD,
    KeyPadRight = 0xCE,
    KeyPadStart = 0xCF,
    KeyStickRight = 0xD5,
    KeyStickLeft = 0xD6,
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
    // The window's drawing size changed (the browser's canvas follows its page).
    MsgResized,
};

struct Message {
    MessageKind kind;
    Key key;  // for MsgKeyDown / MsgKeyUp; KeyNone for a key the game has no name for
};
