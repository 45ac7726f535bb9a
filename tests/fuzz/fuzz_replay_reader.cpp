/*
 * Checks the input straight from memory, without writing a file.
 */
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    requireSound(checkReplayRoundTrip(std::string_view(reinterpret_cast<const char*>(data), size)));
    return 0;
}
