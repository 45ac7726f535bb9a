/*
 * Runs readVideoSettings on one Video.ini text per table row and compares what it leaves behind.
 * Results come through globals, so the test resets gameState, the service record and the display
 * mode request first and inspects them after the call. A row describes either accepted settings or
 * a refusal with its box and its way of ending the program.
 */
#include <gtest/gtest.h>

#include "app/video_settings.h"
#include "core/game_state.h"
#include "platform/window.h"
#include "platform/window_probe.h"
#include "recorder.h"
#include "temp_dir.h"

namespace {
struct VideoCase {
    const char* name;
    const char* contents;  // nullptr: no file
    // Both stay 0 for a refused file, even when one number was acceptable: "32 1280 720 0" must
    // not leave 1280 behind.
    uint32_t width, height;
    bool fullScreen;
    const char* message;  // nullptr: no box
    // A file with unusable contents exits the process, while a missing file asks to quit; no row
    // expects both.
    bool exits;
    bool quits;
};

// After the first number come width, height and the full-screen flag, split by spaces, tabs or
// line ends. In "8 640 480 -3" the flag is nonzero, hence full screen; without a flag the game is
// windowed.
const VideoCase videoCases[] = {
    {"Windowed800", "32 800 600 0", 800, 600, false, nullptr, false, false},
    {"FullScreen800", "32 800 600 1", 800, 600, true, nullptr, false, false},
    {"FourLines", "16\n1024\n768\n0\n", 1024, 768, false, nullptr, false, false},
    {"WindowsLineEnds", "16\r\n1024\r\n768\r\n1\r\n", 1024, 768, true, nullptr, false, false},
    {"TabsAndTrailingText", "32\t1280 1024\t0 anything after", 1280, 1024, false, nullptr, false,
     false},
    {"WideShort", "32 1280 240 0", 1280, 240, false, nullptr, false, false},
    {"NarrowTall", "32 320 1024 0", 320, 1024, false, nullptr, false, false},
    {"AnyFlagMeansFullScreen", "8 640 480 -3", 640, 480, true, nullptr, false, false},
    {"MissingFlagIsWindowed", "32 640 480", 640, 480, false, nullptr, false, false},
    // Notepad-like editors start the file with a UTF-8 byte-order mark.
    {"ByteOrderMark",
     "\xEF\xBB\xBF"
     "32 800 600 0",
     800, 600, false, nullptr, false, false},
    {"ByteOrderMarkCutShort",
     "\xEF\xBB"
     "32 800 600 0",
     0, 0, false, "Video mode is not correct!", true, false},
    {"WidthRefused", "32 1366 768 0", 0, 0, false, "Video mode is not correct!", true, false},
    {"HeightRefused", "32 1280 720 0", 0, 0, false, "Video mode is not correct!", true, false},
    {"HeightAboveTheLargest", "32 1280 1200 0", 0, 0, false, "Video mode is not correct!", true,
     false},
    {"HeightMissing", "32 800", 0, 0, false, "Video mode is not correct!", true, false},
    {"NotNumbers", "wide and tall", 0, 0, false, "Video mode is not correct!", true, false},
    {"Empty", "", 0, 0, false, "Video mode is not correct!", true, false},
    {"Missing", nullptr, 0, 0, false, "Video.ini not found", false, true},
};

class VideoSettings : public testing::TestWithParam<VideoCase> {};

TEST_P(VideoSettings, ReadsOrRefuses) {
    const VideoCase& c = GetParam();
    TempDir dir;
    if (c.contents) dir.write("Video.ini", c.contents);
    gameState = GameState{};
    resetServiceRecord();
    // A request left by an earlier full-screen row would make a windowed one fail.
    cancelDisplayModeRequest();

    readVideoSettings("Video.ini");

    EXPECT_EQ(gameState.screenWidth, c.width);
    EXPECT_EQ(gameState.screenHeight, c.height);
    int bpp;
    uint32_t w, h;
    EXPECT_EQ(displayModeRequested(&bpp, &w, &h), c.fullScreen);
    if (c.fullScreen) {
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
    }
    if (c.message) {
        // Stops here on a wrong count, since the next lines index the first box.
        ASSERT_EQ(serviceRecord.boxes.size(), 1u);
        EXPECT_EQ(serviceRecord.boxes[0].caption, "Error");
        EXPECT_EQ(serviceRecord.boxes[0].text, c.message);
    } else {
        EXPECT_TRUE(serviceRecord.boxes.empty());
    }
    // The recorder counts exits, so the checks still run after a refused file.
    EXPECT_EQ(serviceRecord.processExits, c.exits ? 1 : 0);
    EXPECT_EQ(serviceRecord.quitRequests, c.quits ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Files, VideoSettings, testing::ValuesIn(videoCases),
                         [](const auto& info) { return std::string(info.param.name); });
}  // namespace
