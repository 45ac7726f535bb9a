#include "alut_wav.h"
#include "fuzz_input.h"

namespace {
// freealut allocates the length of every chunk it meets before it reads or
// skips it, so an input with a chunk longer than itself would only measure
// the fuzzer's allocation limit: such inputs are checked without the oracle.
bool chunksFitTheFile(const uint8_t* data, size_t size) {
    size_t at = 12;
    while (at + 8 <= size) {
        uint64_t length = data[at + 4] | data[at + 5] << 8 | data[at + 6] << 16 |
                          static_cast<uint64_t>(data[at + 7]) << 24;
        if (length > size - at - 8) return false;
        at += 8 + length + (length & 1);
    }
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* path = writeFuzzInput("sound.wav", data, size);
    WavSound sound;
    std::string why;
    bool read = readWavSound(path, &sound, &why);
    requireSound(checkWavResult(read, sound, why, size));
    if (chunksFitTheFile(data, size)) requireSound(compareWithAlut(path));
    return 0;
}
