#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* path = writeFuzzInput("picture.bmp", data, size);
    resetServiceRecord();
    RgbImage image;
    bool decoded = readBmpImage(path, &image);
    requireSound(checkBmpResult(decoded, image));
    return 0;
}
