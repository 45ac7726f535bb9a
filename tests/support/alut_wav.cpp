#include "alut_wav.h"

#include <AL/alut.h>

#include <cstdint>
#include <cstring>

#include "assets/sound.h"
#include "assets/wav.h"

std::string compareWithAlut(const char* path) {
    WavSound ours;
    std::string why;
    bool read = readWavSound(path, &ours, &why);

    // alutLoadWAVFile works without alutInit and leaves these as they are
    // when it cannot read the file.
    ALenum format = 0;
    ALvoid* data = nullptr;
    ALsizei size = 0, rate = 0;
    ALboolean loop = AL_FALSE;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    alutLoadWAVFile(const_cast<ALbyte*>(reinterpret_cast<const ALbyte*>(path)), &format, &data,
                    &size, &rate, &loop);
#pragma GCC diagnostic pop
    std::string fault;
    if (!data) {
        if (read) fault = "freealut refuses a file readWavSound reads";
    } else if (!read) {
        // freealut passes the rate through a float, so one past INT32_MAX is
        // no longer an ALsizei (x86 makes it INT32_MIN); readWavSound refuses it.
        if (rate != INT32_MIN) fault = "readWavSound refuses a file freealut reads: " + why;
    } else {
        // Through the float, a rate above 2^24 is rounded.
        double rounded = static_cast<float>(ours.rate);
        int64_t expectedRate = rounded > INT32_MAX ? INT32_MIN : static_cast<int64_t>(rounded);
        if (format != openAlFormat(ours.channels, ours.bitsPerSample)) {
            fault = "the formats differ";
        } else if (rate != expectedRate) {
            fault = "the rates differ: " + std::to_string(ours.rate) + " against " +
                    std::to_string(rate);
        } else if (static_cast<size_t>(size) != ours.samples.size() ||
                   (size > 0 && std::memcmp(data, ours.samples.data(), ours.samples.size()))) {
            fault = "the samples differ (" + std::to_string(ours.samples.size()) +
                    " bytes against " + std::to_string(size) + ")";
        }
    }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (data) alutUnloadWAV(format, data, size, rate);
#pragma GCC diagnostic pop
    return fault;
}
