/*
 * Checks the WAV reader against fixture files: the format and byte count it reports, the linear
 * values of mu-law codes, and the exact reason it gives for a refusal. Each call fills a WavSound
 * on success or a reason string on failure, and the tests look at the one that fits the outcome.
 * Inputs that are not regular files are made in a temporary folder or named by a device path.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "assets/wav.h"
#include "temp_dir.h"

namespace {
std::string fixture(const char* name) {
    return std::string(QUORVEX_FIXTURES_DIR) + "/wav/" + name + ".wav";
}

// Bits and bytes describe the samples as handed on, not as stored: 256 mu-law codes of 8 bits come
// out as 16 bits and 512 bytes. For "half_a_frame", a stereo 16-bit frame takes 4 bytes, so 6
// bytes are one and a half frames and still pass.
TEST(WavReader, ReadsPcmAndMulawOfOneOrTwoChannels) {
    const struct {
        const char* name;
        int channels, bits, rate;
        size_t bytes;
    } cases[] = {
        {"pcm16_mono", 1, 16, 22050, 80},
        {"pcm16_stereo_44100", 2, 16, 44100, 80},
        {"pcm8_mono_odd_length", 1, 8, 11025, 41},
        {"pcm8_stereo", 2, 8, 8000, 40},
        // Widened to 16 bits: two bytes a code.
        {"mulaw_every_code", 1, 16, 8000, 512},
        {"mulaw_stereo", 2, 16, 8000, 128},
        // Chunks of their own, odd lengths with their pad byte, longer "fmt ".
        {"odd_chunk_before_fmt", 1, 16, 22050, 80},
        {"fmt_with_extension", 1, 16, 22050, 80},
        {"fmt_of_17_bytes", 1, 16, 22050, 80},
        {"two_fmt_chunks_last_counts", 1, 16, 16000, 80},
        {"two_data_chunks_first_counts", 1, 16, 22050, 20},
        {"wrong_riff_length", 1, 16, 22050, 80},
        {"trailing_bytes_after_data", 1, 16, 22050, 80},
        // Handed on as they are; the audio library refuses what it cannot play.
        {"no_samples", 1, 16, 22050, 0},
        {"half_a_frame", 2, 16, 22050, 6},
        {"rate_zero", 1, 16, 0, 80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WavSound sound;
        std::string why;
        ASSERT_TRUE(readWavSound(fixture(c.name).c_str(), &sound, &why)) << why;
        EXPECT_EQ(sound.channels, c.channels);
        EXPECT_EQ(sound.bitsPerSample, c.bits);
        EXPECT_EQ(sound.rate, c.rate);
        EXPECT_EQ(sound.samples.size(), c.bytes);
    }
}

// Joins two bytes, low one first, where i counts samples and not bytes. Bytes 0x84 0x82 give
// 0x8284, which as a signed 16-bit number is -32124.
int16_t sampleAt(const WavSound& sound, size_t i) {
    return static_cast<int16_t>(sound.samples[2 * i] | sound.samples[2 * i + 1] << 8);
}

// The fixture holds the codes in ascending order from 0, so a code is also the index of its
// sample: 0x7f is read from bytes 254 and 255. Codes that differ just in the top bit, such as 0x0f
// and 0x8f, have opposite signs, and 0x7f and 0xff both give 0.
TEST(WavReader, MulawCodesWidenToTheirLinearValues) {
    WavSound sound;
    std::string why;
    ASSERT_TRUE(readWavSound(fixture("mulaw_every_code").c_str(), &sound, &why));
    const struct {
        uint8_t code;
        int16_t linear;
    } codes[] = {{0x00, -32124}, {0x7f, 0},   {0x80, 32124},  {0xff, 0},
                 {0x70, -120},   {0xf0, 120}, {0x0f, -16764}, {0x8f, 16764}};
    for (const auto& c : codes) {
        SCOPED_TRACE(static_cast<int>(c.code));
        EXPECT_EQ(sampleAt(sound, c.code), c.linear);
    }
}

TEST(WavReader, RefusesWhatItCannotReadAndSaysWhy) {
    TempDir dir;
#ifndef _WIN32
    ASSERT_EQ(mkfifo("fifo.wav", 0600), 0);
#endif
    // Paths are std::string because fixture() returns a temporary, whose c_str() would dangle in
    // the table. Two reasons carry derived numbers: 16-bit mu-law is reported as 32 bits, the
    // width after doubling, and the rate 2147483664 is 16 above 2^31, so it must be printed
    // without wrapping to a negative number.
    const struct {
        std::string path;
        const char* why;
    } cases[] = {
        {fixture("float32"), "Sample format 3 (only PCM and mu-law)"},
        {fixture("adpcm"), "Sample format 2 (only PCM and mu-law)"},
        {fixture("alaw"), "Sample format 6 (only PCM and mu-law)"},
        {fixture("extensible_pcm16"), "Sample format 65534 (only PCM and mu-law)"},
        {fixture("pcm24"), "Channels 1, bits 24 (only 1 or 2 channels of 8 or 16 bits)"},
        {fixture("pcm12"), "Channels 1, bits 12 (only 1 or 2 channels of 8 or 16 bits)"},
        {fixture("three_channels"), "Channels 3, bits 16 (only 1 or 2 channels of 8 or 16 bits)"},
        {fixture("no_channels"), "Channels 0, bits 16 (only 1 or 2 channels of 8 or 16 bits)"},
        {fixture("mulaw_of_16_bits"), "Channels 1, bits 32 (only 1 or 2 channels of 8 or 16 bits)"},
        {fixture("data_before_fmt"), "A \"data\" chunk before the \"fmt \" chunk"},
        {fixture("fmt_of_14_bytes"), "A \"fmt \" chunk cut short"},
        {fixture("no_data_chunk"), "The file ends before its \"data\" chunk"},
        {fixture("big_endian_rifx"), "Not a RIFF WAVE file"},
        {fixture("avi_not_wave"), "Not a RIFF WAVE file"},
        {fixture("text"), "Not a RIFF WAVE file"},
        {fixture("empty"), "Not a RIFF WAVE file"},
        {fixture("data_longer_than_the_file"), "The file ends inside its \"data\" chunk"},
        {fixture("chunk_longer_than_the_file"), "The file ends inside a chunk"},
        {fixture("rate_past_int32"), "A sample rate of 2147483664"},
        {"missing.wav", "No such file or directory"},
    // Refused at once instead of waiting for a writer or reading without end.
#ifndef _WIN32
        {"fifo.wav", "Not a regular file"},
#endif
        {DEVICE_PATH, "Not a regular file"},
        {dir.path, "Not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        WavSound sound;
        std::string why;
        EXPECT_FALSE(readWavSound(c.path.c_str(), &sound, &why));
        // The whole text is compared, so rewording a reason in the reader means changing it here
        // too.
        EXPECT_EQ(why, c.why);
    }
}
}  // namespace
