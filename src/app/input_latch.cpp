/*
 * Sets the held state at once on a press, but parks a release that arrives before the frame has
 * seen its press, until finishInputFrame settles it.
 */
#include "app/input_latch.h"

#include <cstdint>

#include "core/game_state.h"

namespace {
constexpr int INPUT_COUNT = LEFT_BUTTON_INPUT + 1;
uint8_t pressedSinceFrame[INPUT_COUNT];
uint8_t releaseWaiting[INPUT_COUNT];

void setHeld(int i, bool held) {
    if (i == LEFT_BUTTON_INPUT)
        gameState.mouseHeld = held;
    else
        keyDown[i] = held ? 1 : 0;
}

int inputIndex(int input) {
    // Masking keeps every other code within 0 to 255.
    return input == LEFT_BUTTON_INPUT ? input : input & 0xff;
}
}  // namespace

void pressInput(int input) {
    int i = inputIndex(input);
    setHeld(i, true);
    pressedSinceFrame[i] = 1;
    // Down, up, down within one frame ends as held: the second press cancels the parked release.
    releaseWaiting[i] = 0;
}

void releaseInput(int input) {
    int i = inputIndex(input);
    if (pressedSinceFrame[i])
        releaseWaiting[i] = 1;
    else
        setHeld(i, false);
}

void finishInputFrame() {
    for (int i = 0; i < INPUT_COUNT; ++i) {
        if (releaseWaiting[i]) setHeld(i, false);
        releaseWaiting[i] = 0;
        pressedSinceFrame[i] = 0;
    }
}
