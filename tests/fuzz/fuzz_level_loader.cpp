#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* path = writeFuzzInput("level.lvl", data, size);
    resetServiceRecord();
    resetPlayfieldState();
    loadLevel(path);
    requireSound(checkLoadedLevel());
    requireSound(playLevelWithoutDrawing(240, 1.0f / 30));
    return 0;
}
