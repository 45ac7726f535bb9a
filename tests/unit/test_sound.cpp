#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "assets/sound.h"
#include "temp_dir.h"

// Each test runs in a process of its own under ctest, so each opens the
// audio device it configures.
namespace {
std::string wavFile(int samples, int amplitude) {
    std::string data;
    auto put16 = [&](int v) {
        data += static_cast<char>(v & 0xff);
        data += static_cast<char>((v >> 8) & 0xff);
    };
    auto put32 = [&](uint32_t v) {
        put16(v & 0xffff);
        put16(v >> 16);
    };
    data += "RIFF";
    put32(36 + samples * 2);
    data += "WAVEfmt ";
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(22050);
    put32(44100);
    put16(2);
    put16(16);
    data += "data";
    put32(samples * 2);
    for (int i = 0; i < samples; ++i) {
        put16(static_cast<int>(amplitude * std::sin(i * 2 * M_PI * 440 / 22050)));
    }
    return data;
}

// The loudest 16-bit sample OpenAL Soft's wave writer has put out so far.
int loudestCapturedSample(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Samples follow the "data" chunk header; the writer may use an extended format header.
    size_t start = bytes.size();
    for (size_t i = 12; i + 8 <= bytes.size(); ++i) {
        if (std::string(&bytes[i], 4) == "data") {
            start = i + 8;
            break;
        }
    }
    int loudest = 0;
    for (size_t i = start; i + 1 < bytes.size(); i += 2) {
        int16_t v = static_cast<int16_t>((static_cast<uint8_t>(bytes[i + 1]) << 8) |
                                         static_cast<uint8_t>(bytes[i]));
        loudest = std::max(loudest, std::abs(static_cast<int>(v)));
    }
    return loudest;
}

// OpenAL Soft reads its configuration once per process, so each test needs a
// process of its own (ctest runs them that way); later ones in a shared run skip.
bool claimAudioProcess() {
    static bool claimed = false;
    if (claimed) return false;
    claimed = true;
    return true;
}

void resetSoundSlots() {
    media.soundCount = 0;
    for (int i = 0; i < MAX_SOUNDS; ++i) media.soundBuffers[i] = media.soundSources[i] = 0;
}

TEST(Sound, APlayedSlotIsHeardAndAMissingFileKeepsItsSlotSilent) {
    if (!claimAudioProcess()) GTEST_SKIP() << "needs a process of its own";
    TempDir dir;
    dir.write("alsoft.conf", "[general]\ndrivers = wave\nsample-type = int16\n[wave]\nfile = " +
                                 dir.path + "/out.wav\n");
    setenv("ALSOFT_CONF", (dir.path + "/alsoft.conf").c_str(), 1);
    dir.write("tone.wav", wavFile(4410, 12000));
    resetSoundSlots();
    ASSERT_TRUE(initAudio());

    loadSound("missing.wav");
    loadSound("tone.wav");
    EXPECT_EQ(media.soundCount, 2);
    EXPECT_NE(media.soundSources[0], 0u) << "a missing file still takes its slot";

    playSound(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_LT(loudestCapturedSample(dir.path + "/out.wav"), 50) << "the missing sound is silent";
    playSound(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_GT(loudestCapturedSample(dir.path + "/out.wav"), 3000);
}

TEST(Sound, WithoutADeviceEveryCallIsHarmless) {
    if (!claimAudioProcess()) GTEST_SKIP() << "needs a process of its own";
    TempDir dir;
    dir.write("alsoft.conf", "[general]\ndrivers = no-such-driver\n");
    setenv("ALSOFT_CONF", (dir.path + "/alsoft.conf").c_str(), 1);
    dir.write("tone.wav", wavFile(100, 1000));
    resetSoundSlots();
    EXPECT_FALSE(initAudio());
    EXPECT_FALSE(audioAvailable());
    for (int i = 0; i < 8; ++i) loadSound("tone.wav");
    EXPECT_EQ(media.soundCount, 8) << "slots keep their numbers";
    for (int i = -1; i < 14; ++i) playSound(i);
}

TEST(Sound, SlotsBeyondTheTableAreRefused) {
    if (!claimAudioProcess()) GTEST_SKIP() << "needs a process of its own";
    TempDir dir;
    dir.write("alsoft.conf", "[general]\ndrivers = no-such-driver\n");
    setenv("ALSOFT_CONF", (dir.path + "/alsoft.conf").c_str(), 1);
    resetSoundSlots();
    initAudio();
    for (int i = 0; i < MAX_SOUNDS + 3; ++i) loadSound("x.wav");
    EXPECT_EQ(media.soundCount, MAX_SOUNDS);
}
}  // namespace
