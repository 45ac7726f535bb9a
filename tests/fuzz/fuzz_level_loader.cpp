#include "fuzz_input.h"

namespace {
// The field every input is loaded into, emptied first.
Playfield pf;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* path = writeFuzzInput("level.lvl", data, size);
    resetServiceRecord();
    resetPlayfieldState(pf);
    loadLevel(pf, path, gameState.cursorX);
    requireSound(checkLoadedLevel(pf));
    requireSound(playLevelWithoutDrawing(pf, 240, 1.0f / 30));
    return 0;
}
