#include <cstring>

#include "assets/manifest.h"
#include "assets/sound.h"
#include "fuzz_input.h"

// Decoding pictures and sounds has fuzzers of its own; here only the manifest
// is under test, so the real loadTexture keeps its slot bookkeeping and these
// take the place of the decoders at link time.
namespace {
// A NUL byte in the file ends a name early, which may leave it empty; the
// decoder then reports a file it cannot open. A name too long for the game
// comes with the reason it is refused instead of being opened.
void checkName(const char* path, const char* refusal) {
    if (!refusal && strnlen(path, MAX_NAME) == MAX_NAME)
        requireSound("a name handed on is too long");
}
}  // namespace

bool readBmpImage(const char* path, RgbImage*) {
    checkName(path, nullptr);
    return false;
}

void reportBmpOpenFailure(const char*, const char*) {}

void loadSound(const char* path, const char* refusal) {
    checkName(path, refusal);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* path = writeFuzzInput("Setting.ini", data, size);
    resetServiceRecord();
    resetManifestState();
    loadAssetManifest(path);
    requireSound(checkManifestResult());
    return 0;
}
