/*
 * Turns a WAV file into interleaved samples by walking its chunks from start to end. readWavSound
 * opens the file and wraps it in a Reader, which counts down the bytes left so that no chunk
 * length can lead past the end. readSound takes the format from "fmt ", converts or moves the
 * bytes of the first "data" chunk, and checks channels, bits and rate last. The caller's sound is
 * replaced only when all of that succeeds.
 */
#include "assets/wav.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "assets/little_endian.h"
#include "platform/files.h"

namespace {

constexpr uint16_t WAVE_FORMAT_PCM = 1;
constexpr uint16_t WAVE_FORMAT_MULAW = 7;

// G.711 mu-law expansion to 16-bit linear.
int16_t expandMulaw(uint8_t code) {
    // Mu-law codes are stored with their bits inverted. Code 0x00 becomes 0xff, with exponent 7
    // and mantissa 15, so the magnitude is ((120 + 132) << 7) - 132 = 32124 and the set top bit
    // makes it -32124. Code 0xff becomes 0x00 and gives 0.
    code = static_cast<uint8_t>(~code);
    int exponent = (code >> 4) & 0x07;
    int mantissa = code & 0x0f;
    int magnitude = (((mantissa << 3) + 0x84) << exponent) - 0x84;
    return static_cast<int16_t>(code & 0x80 ? -magnitude : magnitude);
}

// Both methods lower remaining only after the file position has moved as asked, and a request for
// more than remaining fails before touching the file.
struct Reader {
    FILE* file;
    int64_t remaining;  // bytes of the file not read yet

    bool read(uint8_t* out, int64_t size) {
        if (size > remaining) return false;
        if (std::fread(out, 1, static_cast<size_t>(size), file) != static_cast<size_t>(size)) {
            return false;
        }
        remaining -= size;
        return true;
    }

    bool skip(int64_t size) {
        // Seeking past the end of a file succeeds, so the comparison with remaining is what
        // catches a chunk that is too long.
        if (size > remaining || fseeko(file, static_cast<off_t>(size), SEEK_CUR) != 0) {
            return false;
        }
        remaining -= size;
        return true;
    }
};

struct Format {
    uint16_t code = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    // For mu-law, twice what the file gives: 8-bit codes become 16-bit samples.
    uint16_t bitsPerSample = 0;
};

// Leaves the loop normally only through the first "data" chunk; each other way out sets why and
// returns false. The sound may be partly filled on failure.
bool readSound(Reader* in, WavSound* sound, std::string* why) {
    uint8_t riff[12];
    if (!in->read(riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0) {
        *why = "Not a RIFF WAVE file";
        return false;
    }
    // The RIFF length is not trusted: the chunks are read to the file's end.
    bool haveFormat = false;
    Format format;
    for (;;) {
        uint8_t chunk[8];
        if (!in->read(chunk, 8)) {
            *why = "The file ends before its \"data\" chunk";
            return false;
        }
        uint32_t length = readLe32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            uint8_t fields[16];
            // The length test comes first because length is unsigned, and length - 16 would wrap
            // for a shorter chunk. Longer chunks carry extra fields, which are skipped.
            if (length < 16 || !in->read(fields, 16) || !in->skip(length - 16)) {
                *why = "A \"fmt \" chunk cut short";
                return false;
            }
            format.code = static_cast<uint16_t>(readLe16(fields));
            format.channels = static_cast<uint16_t>(readLe16(fields + 2));
            format.rate = readLe32(fields + 4);
            format.bitsPerSample = static_cast<uint16_t>(readLe16(fields + 14));
            if (format.code == WAVE_FORMAT_MULAW) {
                // The usual 8 bits become 16 and pass the check after the loop, while 16 would
                // become 32 and be refused there.
                format.bitsPerSample = static_cast<uint16_t>(format.bitsPerSample * 2);
            } else if (format.code != WAVE_FORMAT_PCM) {
                *why = "Sample format " + std::to_string(format.code) + " (only PCM and mu-law)";
                return false;
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                *why = "A \"data\" chunk before the \"fmt \" chunk";
                return false;
            }
            // Tested before the buffers are sized, so a huge length in a small file fails without
            // the memory being asked for.
            if (length > in->remaining) {
                *why = "The file ends inside its \"data\" chunk";
                return false;
            }
            std::vector<uint8_t> data;
            try {
                data.resize(length);
                if (format.code == WAVE_FORMAT_MULAW) sound->samples.resize(2 * size_t{length});
            } catch (const std::bad_alloc&) {
                *why = "No memory for the samples";
                return false;
            }
            if (!in->read(data.data(), length)) {
                *why = "The file cannot be read";
                return false;
            }
            if (format.code == WAVE_FORMAT_MULAW) {
                for (size_t i = 0; i < data.size(); ++i) {
                    uint16_t sample = static_cast<uint16_t>(expandMulaw(data[i]));
                    // Low byte first, whatever the machine's own byte order: -32124 is 0x8284 and
                    // is stored as 0x84, 0x82.
                    sound->samples[2 * i] = static_cast<uint8_t>(sample);
                    sound->samples[2 * i + 1] = static_cast<uint8_t>(sample >> 8);
                }
            } else {
                sound->samples = std::move(data);
            }
            break;
        } else if (!in->skip(length)) {
            *why = "The file ends inside a chunk";
            return false;
        }
        // Chunks start at even offsets.
        if (length % 2 == 1 && !in->skip(1)) {
            *why = "The file ends before its \"data\" chunk";
            return false;
        }
    }
    if ((format.channels != 1 && format.channels != 2) ||
        (format.bitsPerSample != 8 && format.bitsPerSample != 16)) {
        *why = "Channels " + std::to_string(format.channels) + ", bits " +
               std::to_string(format.bitsPerSample) + " (only 1 or 2 channels of 8 or 16 bits)";
        return false;
    }
    // The rate is kept as int32_t, so a larger value would not survive the cast below.
    if (format.rate > INT32_MAX) {
        *why = "A sample rate of " + std::to_string(format.rate);
        return false;
    }
    sound->channels = format.channels;
    sound->bitsPerSample = format.bitsPerSample;
    sound->rate = static_cast<int32_t>(format.rate);
    return true;
}

}  // namespace

bool readWavSound(const char* path, WavSound* sound, std::string* why) {
    FILE* file = openRegularFile(path);
    if (!file) {
        // openRegularFile refuses a FIFO, a device or a folder with EINVAL.
        *why = errno == EINVAL ? "Not a regular file" : std::strerror(errno);
        return false;
    }
    struct stat info;
    // If fstat fails, remaining is 0 and the first read fails, which is reported as a file that is
    // not RIFF WAVE.
    Reader in = {file, fstat(fileno(file), &info) == 0 ? int64_t{info.st_size} : 0};
    WavSound read;
    bool ok = readSound(&in, &read, why);
    std::fclose(file);
    if (ok) *sound = std::move(read);
    return ok;
}
