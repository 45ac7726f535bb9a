#include "app/input_latch.h"

#include <cstdint>

#include "core/game_state.h"

namespace {
constexpr int INPUT_COUNT = LEFT_BUTTON_INPUT + 1;
uint8_t pressedSinceFrame[INPUT_COUNT];
uint8_t releaseWaiting[INPUT_COUNT];

uint8_t& heldFlag(int i) {
    return i == LEFT_BUTTON_INPUT ? gameState.mouseHeld : keyDown[i];
}

int inputIndex(int input) {
    return input == LEFT_BUTTON_INPUT ? input : input & 0xff;
}
}  // namespace

void pressInput(int input) {
    int i = inputIndex(input);
    heldFlag(i) = 1;
    pressedSinceFrame[i] = 1;
    releaseWaiting[i] = 0;
}

void releaseInput(int input) {
    int i = inputIndex(input);
    if (pressedSinceFrame[i])
        releaseWaiting[i] = 1;
    else
        heldFlag(i) = 0;
}

void finishInputFrame() {
    for (int i = 0; i < INPUT_COUNT; ++i) {
        if (releaseWaiting[i]) heldFlag(i) = 0;
        releaseWaiting[i] = 0;
        pressedSinceFrame[i] = 0;
    }
}
