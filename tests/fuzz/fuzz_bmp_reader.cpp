/*
 * Runs the game's reader on each input and checks its result, then compares loadDib's picture with
 * SDL's when loadDib succeeds.
 */
#include "fuzz_input.h"
#include "sdl_bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* path = writeFuzzInput("picture.bmp", data, size);
    resetServiceRecord();
    RgbImage image;
    bool decoded = readBmpImage(path, &image);
    requireSound(checkBmpResult(decoded, image));
    Dib dib;
    std::string why;
    if (loadDib(path, &dib, &why) == BmpError::None) requireSound(compareWithSdl(dib));
    return 0;
}
