/*
 * Reads each input as a settings file, first clearing the screen size and mode request that an
 * earlier input may have left.
 */
#include "fuzz_input.h"

#include "app/video_settings.h"
#include "platform/window_probe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* path = writeFuzzInput("Video.ini", data, size);
    resetServiceRecord();
    gameState.screenWidth = gameState.screenHeight = 0;
    cancelDisplayModeRequest();
    readVideoSettings(path);
    requireSound(checkVideoSettingsResult());
    return 0;
}
