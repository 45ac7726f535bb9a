#pragma once
// An XInput pad (Windows) as the game's pad keys. The Windows back end looks
// at it every few milliseconds, since XInput sends no events. XInput is found
// at run time, through a finder passed in, so tests can stand in for the DLLs.

#include <cstdint>

#include "core/input.h"

// XINPUT_STATE and XINPUT_GAMEPAD as the DLLs fill them.
struct XInputGamepad {
    uint16_t buttons;
    uint8_t leftTrigger, rightTrigger;
    int16_t thumbLX, thumbLY, thumbRX, thumbRY;
};
struct XInputState {
    uint32_t packetNumber;
    XInputGamepad gamepad;
};
constexpr uint16_t XINPUT_BUTTON_DPAD_LEFT = 0x0004;
constexpr uint16_t XINPUT_BUTTON_DPAD_RIGHT = 0x0008;
constexpr uint16_t XINPUT_BUTTON_START = 0x0010;
constexpr uint16_t XINPUT_BUTTON_A = 0x1000;
constexpr int XINPUT_USERS = 4;

// XInputGetState: 0 (ERROR_SUCCESS) when the user's pad is there. On 64-bit
// Windows there is one calling convention, so a plain pointer fits.
using XInputGetStateFunction = uint32_t (*)(uint32_t user, XInputState* state);

// The DLLs in the order tried: Windows 8 and later's, the DirectX runtime's,
// and the one Vista and 7 ship.
constexpr int XINPUT_LIBRARY_COUNT = 3;
extern const char* const xinputLibraries[XINPUT_LIBRARY_COUNT];
// The first library's XInputGetState that `find(library, entry)` gives;
// NULL when none has it (the game then plays without a pad).
XInputGetStateFunction loadXInput(void* (*find)(const char* library, const char* entry));

// Rechecked this often while no pad is there: asking for an absent pad is slow.
constexpr uint32_t PAD_SEARCH_MS = 2000;
// Looked at this often while one is.
constexpr uint32_t PAD_LOOK_MS = 8;

struct PadWatch {
    bool searched;
    bool connected;
    uint32_t user;
    uint32_t lastMs;
    uint8_t held;  // bits of the pad keys held, in padKeys order
    int stickLean;
};

// Looks at the pad when it is time to, and writes the key messages of what
// changed since the last look (releases first) into `out`, which has room
// for every pad key twice. Returns how many.
int watchPad(PadWatch* watch, XInputGetStateFunction getState, uint32_t nowMs, Message* out);
constexpr int PAD_MESSAGES_MAX = 12;
