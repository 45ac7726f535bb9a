/*
 * Polls an XInput pad and turns the difference between two looks into key messages. loadXInput
 * finds the function that watchPad then calls through readPad. The caller's PadWatch carries the
 * pad's slot, the time of the last look, the held bits and the stick's lean from call to call, so
 * the same one must be passed each time.
 */
#include "platform/xinput_pad.h"

const char* const xinputLibraries[XINPUT_LIBRARY_COUNT] = {"xinput1_4.dll", "xinput1_3.dll",
                                                           "xinput9_1_0.dll"};

XInputGetStateFunction loadXInput(void* (*find)(const char* library, const char* entry)) {
    for (const char* library : xinputLibraries) {
        if (void* entry = find(library, "XInputGetState"))
            return reinterpret_cast<XInputGetStateFunction>(entry);
    }
    return nullptr;
}

namespace {
const Key padKeys[] = {KeyPadA, KeyPadStart, KeyPadLeft, KeyPadRight, KeyStickLeft, KeyStickRight};
constexpr int PAD_KEY_COUNT = sizeof padKeys / sizeof padKeys[0];
// Entry i here must match entry i of padKeys; the stick's two keys follow as bits 4 and 5.
const uint16_t padButtons[] = {XINPUT_BUTTON_A, XINPUT_BUTTON_START, XINPUT_BUTTON_DPAD_LEFT,
                               XINPUT_BUTTON_DPAD_RIGHT};

// The stick leans a way past half its travel and straightens below a third,
// so a stick held near the mark does not flicker.
int leanOf(int16_t x, int before) {
    if (x <= -16384) return -1;
    if (x >= 16384) return 1;
    if (x > -10923 && x < 10923) return 0;
    return before;
}

bool readPad(PadWatch* watch, XInputGetStateFunction getState, XInputState* state) {
    // The known slot is asked first. If it fails, all slots are tried in the same call, so a pad
    // that moved to another slot is picked up without waiting.
    if (watch->connected && getState(watch->user, state) == 0) return true;
    watch->connected = false;
    for (uint32_t user = 0; user < XINPUT_USERS; ++user) {
        if (getState(user, state) == 0) {
            watch->connected = true;
            watch->user = user;
            return true;
        }
    }
    return false;
}
}  // namespace

int watchPad(PadWatch* watch, XInputGetStateFunction getState, uint32_t nowMs, Message* out) {
    if (!getState) return 0;
    uint32_t wait = watch->connected ? PAD_LOOK_MS : PAD_SEARCH_MS;
    // The unsigned difference survives the clock wrapping: from 0xFFFFFFFC to 4 is 8 ms, so a
    // connected pad is due.
    if (watch->searched && nowMs - watch->lastMs < wait) return 0;
    watch->searched = true;
    watch->lastMs = nowMs;
    XInputState state{};
    uint8_t held = 0;
    if (readPad(watch, getState, &state)) {
        for (int i = 0; i < 4; ++i) {
            if (state.gamepad.buttons & padButtons[i]) held |= 1 << i;
        }
        watch->stickLean = leanOf(state.gamepad.thumbLX, watch->stickLean);
        if (watch->stickLean < 0) held |= 1 << 4;
        if (watch->stickLean > 0) held |= 1 << 5;
    } else {
        watch->stickLean = 0;  // unplugged: everything it held is let go
    }
    int count = 0;
    for (int i = 0; i < PAD_KEY_COUNT; ++i) {
        // With held going from 000001 to 000010, this sends KeyPadA up and the next loop
        // KeyPadStart down.
        if ((watch->held & ~held) & (1 << i)) out[count++] = {MsgKeyUp, padKeys[i]};
    }
    for (int i = 0; i < PAD_KEY_COUNT; ++i) {
        if ((held & ~watch->held) & (1 << i)) out[count++] = {MsgKeyDown, padKeys[i]};
    }
    watch->held = held;
    return count;
}
