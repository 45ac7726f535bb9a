// Every input kept in tests/fixtures/fuzz/<reader>/ (what the fuzzers found,
// and hard cases made by hand) goes through its reader once more, with the
// same checks the fuzzer makes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/video_settings.h"
#include "assets/manifest.h"
#include "platform/window_probe.h"
#include "reader_checks.h"
#include "temp_dir.h"

namespace {
// The image is checked even when the reader refuses the file, so a failed read is held to
// checkBmpResult's rules too.
std::string replayBmp(const std::string& path) {
    RgbImage image;
    bool decoded = readBmpImage(path.c_str(), &image);
    return checkBmpResult(decoded, image);
}

// The file is read a second time for its length alone, which checkWavResult takes beside the sound
// and the reason given.
std::string replayWav(const std::string& path) {
    WavSound sound;
    std::string why;
    bool read = readWavSound(path.c_str(), &sound, &why);
    return checkWavResult(read, sound, why, readWholeFile(path.c_str()).size());
}

// The manifest loads into shared state, not into an argument, so it is reset before the load and
// again once the check has its answer.
std::string replayManifest(const std::string& path) {
    TempDir folder;  // no name in the manifest can reach a real file
    resetManifestState();
    loadAssetManifest(path.c_str());
    std::string fault = checkManifestResult();
    resetManifestState();
    return fault;
}

// A level that passes the load check is also played for 240 steps of 1/30 s, 8 seconds in all. One
// that fails it is not played, so the fault returned is the first one found.
std::string replayLevel(const std::string& path) {
    Playfield pf{};
    std::memset(levelFiles, 0, sizeof levelFiles);
    resetPlayfieldState(pf);
    loadLevel(pf, path.c_str(), gameState.cursorX);
    std::string fault = checkLoadedLevel(pf);
    if (fault.empty()) fault = playLevelWithoutDrawing(pf, 240, 1.0f / 30);
    resetPlayfieldState(pf);
    return fault;
}

// The size is zeroed first, so that a width or height left by the input before cannot pass for one
// read from this file.
std::string replayVideoSettings(const std::string& path) {
    gameState.screenWidth = gameState.screenHeight = 0;
    cancelDisplayModeRequest();
    readVideoSettings(path.c_str());
    std::string fault = checkVideoSettingsResult();
    cancelDisplayModeRequest();
    return fault;
}

// checkTotalsRoundTrip takes no path, so the input is copied to TOTALS_FILE in a temporary folder
// that lasts until the check returns.
std::string replayTotals(const std::string& path) {
    std::string contents = readWholeFile(path.c_str());
    TempDir folder;
    folder.write(TOTALS_FILE, contents);
    return checkTotalsRoundTrip();
}

std::string replayOptions(const std::string& path) {
    std::string contents = readWholeFile(path.c_str());
    TempDir folder;
    folder.write(OPTIONS_FILE, contents);
    return checkOptionsRoundTrip();
}

std::string replayReplay(const std::string& path) {
    return checkReplayRoundTrip(readWholeFile(path.c_str()));
}

// The name is also the reader's folder under fuzz/. An empty string from replay means the input
// passed; anything else describes the fault.
struct Reader {
    const char* name;
    std::string (*replay)(const std::string& path);
};

// A folder under fuzz/ is visited only if it has a row here.
const Reader readers[] = {
    {"bmp_reader", replayBmp},
    {"wav_reader", replayWav},
    {"asset_manifest", replayManifest},
    {"level_loader", replayLevel},
    {"video_settings", replayVideoSettings},
    {"totals_reader", replayTotals},
    {"options_reader", replayOptions},
    {"replay_reader", replayReplay},
};

TEST(FuzzRegressions, EveryKeptInputKeepsItsReadersPromises) {
    int replayed = 0;
    for (const Reader& reader : readers) {
        std::filesystem::path folder =
            std::filesystem::path(QUORVEX_FIXTURES_DIR) / "fuzz" / reader.name;
        // A reader with no kept inputs yet is passed over, not failed.
        if (!std::filesystem::is_directory(folder)) continue;
        std::vector<std::filesystem::path> inputs;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.is_regular_file()) inputs.push_back(entry.path());
        }
        // Directory iteration has no set order; sorting makes each run replay the inputs in the
        // same one.
        std::sort(inputs.begin(), inputs.end());
        for (const auto& input : inputs) {
            SCOPED_TRACE(input.string());
            resetServiceRecord();
            EXPECT_EQ(reader.replay(input.string()), "");
            ++replayed;
        }
    }
    resetServiceRecord();
    // With a wrong fixtures path every folder would be skipped and the test would pass having
    // checked nothing.
    EXPECT_GT(replayed, 0) << "no kept inputs under " << QUORVEX_FIXTURES_DIR << "/fuzz";
}
}  // namespace
