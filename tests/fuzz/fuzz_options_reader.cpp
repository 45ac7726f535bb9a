/*
 * Enters the fuzz folder once, since the round-trip check is given no path to the file.
 */
#include "fuzz_input.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (chdir(makeFuzzFolder().c_str()) != 0) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    writeFuzzInput(OPTIONS_FILE, data, size);
    requireSound(checkOptionsRoundTrip());
    return 0;
}
