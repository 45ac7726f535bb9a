#pragma once
// A portable WAV reader: what the sound slots are filled from.

#include <cstdint>
#include <string>
#include <vector>

// Samples ready for the audio library: 8-bit unsigned or 16-bit signed
// little-endian, channels interleaved.
struct WavSound {
    int channels = 0;       // 1 or 2
    int bitsPerSample = 0;  // 8 or 16
    int32_t rate = 0;       // samples a second, as the file gives it
    std::vector<uint8_t> samples;
};

// Reads a RIFF WAVE file of PCM samples, or of mu-law samples, which are
// widened to 16 bits. Chunks other than "fmt " and "data" are skipped; the
// first "data" chunk is the sound. On failure returns false with the reason
// in `why`.
bool readWavSound(const char* path, WavSound* sound, std::string* why);
