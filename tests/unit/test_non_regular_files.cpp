#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/video_settings.h"
#include "assets/bmp.h"
#include "assets/manifest.h"
#include "assets/textures.h"
#include "core/game_state.h"
#include "game/totals.h"
#include "platform/window.h"
#include "platform/window_probe.h"
#include "playfield/level.h"
#include "playfield_reset.h"
#include "recorder.h"
#include "temp_dir.h"

// Every reader of outside input, handed something that is not a regular
// file. Opening a FIFO that nobody writes blocks for good and a device reads
// without end, so each reader must refuse these at once with the message it
// gives for a file it cannot open.
namespace {
enum Kind { Fifo, Directory, DevZero, DevUrandom, Socket };

// What the level reader fills.
Playfield pf;

struct Reader {
    const char* name;
    const char* path;  // where the game looks for the file
    std::function<void(const char* path)> read;
    const char* caption;
    std::string text;  // the message for a file that cannot be opened
    int quits;
};

const Reader readers[] = {
    {"Video", "Video.ini", [](const char* p) { readVideoSettings(p); }, "Error",
     "Video.ini not found", 1},
    {"Manifest", "Setting.ini", [](const char* p) { loadAssetManifest(p); }, "Error",
     "File Setting.ini not found", 1},
    {"Level", "Levels/Level_01.lvl", [](const char* p) { loadLevel(pf, p, gameState.cursorX); },
     "File not found", "Levels/Level_01.lvl", 1},
    {"Totals", "Scores.ini", [](const char*) { readTotals(); }, "Error", "Not file Scores.ini", 0},
    {"Texture", "Ball.bmp",
     [](const char* p) {
         RgbImage image;
         EXPECT_FALSE(readBmpImage(p, &image));
     },
     "Error", "Failed to open DIB file Ball.bmp.\n", 0},
};

void makeNonRegular(Kind kind, const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    switch (kind) {
        case Fifo:
            ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
            break;
        case Directory:
            std::filesystem::create_directory(path);
            break;
        case DevZero:
            std::filesystem::create_symlink("/dev/zero", path);
            break;
        case DevUrandom:
            std::filesystem::create_symlink("/dev/urandom", path);
            break;
        case Socket: {
            int fd = socket(AF_UNIX, SOCK_STREAM, 0);
            ASSERT_GE(fd, 0);
            sockaddr_un address = {};
            address.sun_family = AF_UNIX;
            std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
            ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
            close(fd);
            break;
        }
    }
}

const char* const kindNames[] = {"Fifo", "Directory", "DevZero", "DevUrandom", "Socket"};

class NonRegularFile : public testing::TestWithParam<std::tuple<int, Kind>> {
protected:
    // A reader that blocks would hang the suite: end the process instead.
    void SetUp() override { alarm(10); }
    void TearDown() override { alarm(0); }
};

TEST_P(NonRegularFile, IsRefusedAtOnceWithTheReadersMessage) {
    const Reader& reader = readers[std::get<0>(GetParam())];
    TempDir dir;
    makeNonRegular(std::get<1>(GetParam()), dir.path + "/" + reader.path);
    clearPlayfield(pf);
    gameState = GameState{};
    gameState.totalScore = 7;
    resetServiceRecord();
    cancelDisplayModeRequest();

    reader.read(reader.path);

    ASSERT_EQ(serviceRecord.boxes.size(), 1u);
    EXPECT_EQ(serviceRecord.boxes[0].caption, reader.caption);
    EXPECT_EQ(serviceRecord.boxes[0].text, reader.text);
    EXPECT_EQ(serviceRecord.quitRequests, reader.quits);
    EXPECT_EQ(serviceRecord.processExits, 0);
    EXPECT_EQ(gameState.screenWidth, 0u);
    EXPECT_EQ(pf.bricks.count, 0);
    EXPECT_EQ(pf.balls.count, 0);
    EXPECT_EQ(gameState.totalScore, 7);
}

INSTANTIATE_TEST_SUITE_P(Readers, NonRegularFile,
                         testing::Combine(testing::Range(0, static_cast<int>(std::size(readers))),
                                          testing::Values(Fifo, Directory, DevZero, DevUrandom,
                                                          Socket)),
                         [](const auto& info) {
                             return std::string(readers[std::get<0>(info.param)].name) +
                                    kindNames[std::get<1>(info.param)];
                         });

// A link to a regular file is still read: only what the link ends at counts.
TEST(NonRegularFile, ALinkToARegularFileIsRead) {
    TempDir dir;
    dir.write("real/Scores.ini", "120 7");
    std::filesystem::create_symlink("real/Scores.ini", dir.path + "/Scores.ini");
    gameState = GameState{};
    resetServiceRecord();
    readTotals();
    EXPECT_TRUE(serviceRecord.boxes.empty());
    EXPECT_EQ(gameState.totalScore, 120);
    EXPECT_EQ(gameState.totalBricks, 7);
}
}  // namespace
