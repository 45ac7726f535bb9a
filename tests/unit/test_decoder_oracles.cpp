// The game's own decoders against the libraries it used before: every BMP
// fixture, every kept fuzz input and the generated pictures decode to the same
// pixels as SDL's decoder gives, or fail the same way.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "recorder.h"
#include "sdl_bmp.h"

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
}  // namespace
