// The game's own decoders against the libraries it used before: every
// fixture, every kept fuzz input and the generated pictures and sounds decode
// to the same pixels as SDL's decoder gives, and the same samples, format and
// rate as freealut's loader gives, or both refuse them.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "alut_wav.h"
#include "recorder.h"
#include "sdl_bmp.h"
#include "temp_dir.h"

namespace {
namespace fs = std::filesystem;

std::vector<fs::path> filesIn(const std::vector<fs::path>& folders) {
    std::vector<fs::path> files;
    for (const fs::path& folder : folders) {
        if (!fs::is_directory(folder)) continue;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.is_regular_file()) files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(DecoderOracles, BmpPicturesDecodeAsSdlDecodesThem) {
    fs::path fixtures = QUORVEX_FIXTURES_DIR;
    std::vector<fs::path> files = filesIn({fixtures / "bmp", fixtures / "fuzz" / "bmp_reader",
                                           fs::path(QUORVEX_GAME_DIR) / "Textures"});
    int decoded = 0, generated = 0;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        Dib dib;
        std::string why;
        // A file refused while loading never reaches either decoder.
        if (loadDib(file.c_str(), &dib, &why) != BmpError::None) continue;
        EXPECT_EQ(compareWithSdl(dib), "");
        ++decoded;
        if (file.parent_path().filename() == "Textures") ++generated;
    }
    EXPECT_GE(generated, 9) << "the game folder's pictures are missing";
    EXPECT_GE(decoded, 30);
}

TEST(DecoderOracles, WavSoundsReadAsFreealutReadsThem) {
    fs::path fixtures = QUORVEX_FIXTURES_DIR;
    std::vector<fs::path> files = filesIn({fixtures / "wav", fixtures / "fuzz" / "wav_reader",
                                           fs::path(QUORVEX_GAME_DIR) / "Sounds"});
    int generated = 0;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        EXPECT_EQ(compareWithAlut(file.c_str()), "");
        if (file.parent_path().filename() == "Sounds") ++generated;
    }
    EXPECT_GE(generated, 8) << "the game folder's sounds are missing";
}

std::string contentsOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A file cut anywhere: inside the headers, a chunk, the samples.
TEST(DecoderOracles, CutWavFilesAreReadAsFreealutReadsThem) {
    TempDir dir;
    fs::path fixtures = QUORVEX_FIXTURES_DIR;
    std::string sound = contentsOf(fs::path(QUORVEX_GAME_DIR) / "Sounds" / "bounce.wav");
    ASSERT_GT(sound.size(), 1000u);
    const std::string wholes[] = {sound, contentsOf(fixtures / "wav" / "odd_chunk_before_fmt.wav"),
                                  contentsOf(fixtures / "wav" / "mulaw_stereo.wav"),
                                  contentsOf(fixtures / "wav" / "fmt_of_17_bytes.wav")};
    for (const std::string& whole : wholes) {
        for (size_t length = 0; length < whole.size(); length += length < 120 ? 1 : 997) {
            SCOPED_TRACE(length);
            std::string path = dir.write("cut.wav", whole.substr(0, length));
            EXPECT_EQ(compareWithAlut(path.c_str()), "");
        }
    }
}
}  // namespace
