#include <gtest/gtest.h>

#include <string>

#include "assets/manifest.h"
#include "assets/sound.h"
#include "assets/textures.h"
#include "core/game_state.h"
#include "recorder.h"
#include "temp_dir.h"

// Only the level section is read here: no texture or sound is listed, so no
// GL context or audio device is involved (the GL suite covers textures).
namespace {
void resetManifest() {
    gameState = GameState{};
    media.textureCount = 0;
    media.soundCount = 0;
    for (auto& name : levelFiles) name[0] = 0;
    usePlayerLevel(nullptr);
    resetServiceRecord();
}

std::string levelNames(int n) {
    std::string names;
    for (int i = 1; i <= n; ++i) names += " L" + std::to_string(i) + ".lvl";
    return names;
}

TEST(Manifest, LevelCountAboveTenStoresTen) {
    TempDir dir;
    dir.write("Setting.ini", "0\n0\n12" + levelNames(12) + "\n");
    resetManifest();
    loadAssetManifest("Setting.ini");
    EXPECT_EQ(gameState.levelCount, 10);
    EXPECT_STREQ(levelFiles[0], "L1.lvl");
    EXPECT_STREQ(levelFiles[9], "L10.lvl");
    EXPECT_TRUE(serviceRecord.boxes.empty());
}

TEST(Manifest, ExtraLevelNamesAreNeverRead) {
    TempDir dir;
    dir.write("Setting.ini", "0 0 3" + levelNames(10));
    resetManifest();
    loadAssetManifest("Setting.ini");
    EXPECT_EQ(gameState.levelCount, 3);
    EXPECT_STREQ(levelFiles[2], "L3.lvl");
    EXPECT_STREQ(levelFiles[3], "");
}

TEST(Manifest, MissingFileSaysSoAndAsksToQuit) {
    TempDir dir;
    resetManifest();
    loadAssetManifest("Setting.ini");
    ASSERT_EQ(serviceRecord.boxes.size(), 1u);
    EXPECT_EQ(serviceRecord.boxes[0].caption, "Error");
    EXPECT_EQ(serviceRecord.boxes[0].text, "File Setting.ini not found");
    EXPECT_EQ(serviceRecord.quitRequests, 1);
    EXPECT_EQ(gameState.levelCount, 0);
}

TEST(Manifest, EndingEarlyKeepsWhatWasRead) {
    const char* cases[] = {"", "0", "0 0", "0 0 4 a.lvl b.lvl", "0 0 two"};
    const int expected[] = {0, 0, 0, 2, 0};
    for (int i = 0; i < 5; ++i) {
        TempDir dir;
        dir.write("Setting.ini", cases[i]);
        resetManifest();
        loadAssetManifest("Setting.ini");
        EXPECT_EQ(gameState.levelCount, expected[i]) << '"' << cases[i] << '"';
        EXPECT_EQ(serviceRecord.quitRequests, 0);
    }
}

// A list saved by a Windows editor: the names end before the carriage
// returns, and a backslash stays part of the name for the platform to read.
TEST(Manifest, WindowsLineEndsLeaveTheNamesAsWritten) {
    TempDir dir;
    dir.write("Setting.ini", "0\r\n0\r\n2\r\nLevels\\Level_01.lvl\r\nLevels/Level_02.lvl\r\n");
    resetManifest();
    loadAssetManifest("Setting.ini");
    ASSERT_EQ(gameState.levelCount, 2);
    EXPECT_STREQ(levelFiles[0], "Levels\\Level_01.lvl");
    EXPECT_STREQ(levelFiles[1], "Levels/Level_02.lvl");
    EXPECT_TRUE(serviceRecord.boxes.empty());
}

TEST(Manifest, OverlongNameIsRefusedAndTheRestStaysInStep) {
    TempDir dir;
    std::string longName(300, 'x');
    dir.write("Setting.ini", "0 0 3 first.lvl " + longName + " third.lvl\n");
    resetManifest();
    loadAssetManifest("Setting.ini");
    ASSERT_EQ(gameState.levelCount, 2);
    EXPECT_STREQ(levelFiles[0], "first.lvl");
    EXPECT_STREQ(levelFiles[1], "third.lvl");
}

TEST(Manifest, AByteOrderMarkAtTheStartIsPassedOver) {
    TempDir dir;
    dir.write("Setting.ini",
              "\xEF\xBB\xBF"
              "0 0 2 a.lvl b.lvl");
    resetManifest();
    loadAssetManifest("Setting.ini");
    ASSERT_EQ(gameState.levelCount, 2);
    EXPECT_STREQ(levelFiles[1], "b.lvl");
    EXPECT_TRUE(serviceRecord.boxes.empty());
}

// Without a level list "New game" has nothing to load: one box at start-up
// names the file and what is missing.
TEST(Manifest, NoUsableLevelListSaysSoOnce) {
    struct Case {
        const char* contents;
        const char* missing;
    };
    const Case cases[] = {
        {"0 0 0", "the level count is 0"},
        {"0 0 -1 a.lvl", "the level count is -1"},
        {"0 0 3", "the level count is 3, but no level names follow"},
        {"0 0", "no level count"},
        {"\x93\xff\x01garbage\x7f", "no level count"},
        // A name with a space: the sections after it are out of step.
        {"0 2 Hit.wav Ball Lost.wav 1 a.lvl", "no level count"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("Setting.ini", c.contents);
        resetManifest();
        loadAssetManifest("Setting.ini");
        EXPECT_EQ(gameState.levelCount, 0) << c.contents;
        ASSERT_EQ(serviceRecord.boxes.size(), 1u) << c.contents;
        EXPECT_EQ(serviceRecord.boxes[0].caption, "Error");
        const std::string& text = serviceRecord.boxes[0].text;
        EXPECT_EQ(text.rfind("Setting.ini has no level list", 0), 0u) << text;
        EXPECT_NE(text.find(c.missing), std::string::npos) << text;
        EXPECT_EQ(serviceRecord.quitRequests, 0);
    }
}

TEST(Manifest, ACountPastTheIntRangeIsTooLargeNotNegative) {
    TempDir dir;
    dir.write("Setting.ini", "0 0 2147483648 a.lvl b.lvl");
    resetManifest();
    loadAssetManifest("Setting.ini");
    ASSERT_EQ(gameState.levelCount, 2);
    EXPECT_STREQ(levelFiles[0], "a.lvl");
    EXPECT_TRUE(serviceRecord.boxes.empty());
}

TEST(Manifest, NameOfExactly255CharactersFits) {
    TempDir dir;
    std::string name(255, 'n');
    dir.write("Setting.ini", "0 0 1 " + name);
    resetManifest();
    loadAssetManifest("Setting.ini");
    ASSERT_EQ(gameState.levelCount, 1);
    EXPECT_EQ(std::string(levelFiles[0]), name);
}

// The player's level goes first, at start-up and as the list's first entry;
// the rest of the list stays where it was, and an empty list gets one.
TEST(Manifest, APlayersLevelIsPlayedFirstInPlaceOfTheListsFirst) {
    const struct {
        const char* contents;
        int count;
        const char* second;
    } cases[] = {
        {"0 0 3 L1.lvl L2.lvl L3.lvl", 3, "L2.lvl"},
        {"0 0 12"
         " L1.lvl L2.lvl L3.lvl L4.lvl L5.lvl L6.lvl L7.lvl L8.lvl L9.lvl L10.lvl"
         " L11.lvl L12.lvl",
         10, "L2.lvl"},
        {"0 0 0", 1, ""},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.write("Setting.ini", c.contents);
        dir.write("elsewhere/My level.lvl", "1 0 0.5 1 0\n");
        resetManifest();
        usePlayerLevel("elsewhere/My level.lvl");
        loadAssetManifest("Setting.ini");
        EXPECT_EQ(gameState.levelCount, c.count) << c.contents;
        EXPECT_STREQ(levelFiles[0], "elsewhere/My level.lvl");
        EXPECT_STREQ(levelFiles[1], c.second);
        EXPECT_STREQ(startUpLevel(), "elsewhere/My level.lvl");
        EXPECT_TRUE(serviceRecord.boxes.empty()) << c.contents;
    }
}

TEST(Manifest, APlayersLevelThatCannotBePlayedLeavesTheGamesOwn) {
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {"missing.lvl", "it cannot be opened"},
        {"Levels", "it cannot be opened"},  // a folder
        {std::string(256, 'n'), "longer than 255 characters"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.write("Setting.ini", "0 0 2 Levels/Level_01.lvl L2.lvl");
        dir.write("Levels/Level_01.lvl", "1 0 0.5 1 0\n");
        resetManifest();
        usePlayerLevel(c.path.c_str());
        loadAssetManifest("Setting.ini");
        EXPECT_EQ(gameState.levelCount, 2);
        EXPECT_STREQ(levelFiles[0], "Levels/Level_01.lvl");
        EXPECT_STREQ(startUpLevel(), "Levels/Level_01.lvl");
        ASSERT_EQ(serviceRecord.boxes.size(), 1u) << c.path;
        const std::string& text = serviceRecord.boxes[0].text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        EXPECT_NE(text.find("The game's own levels are played instead."), std::string::npos);
        EXPECT_EQ(serviceRecord.quitRequests, 0);
    }
}

// A name too long for the game still takes its slot: a picture or a sound
// after it stays in its own (the menu background is the last picture).
TEST(Manifest, OverlongPictureAndSoundNamesKeepTheirSlots) {
    TempDir dir;
    std::string longName(300, 'p');
    dir.write("Setting.ini",
              "3 a.bmp " + longName + " c.bmp 3 a.wav " + longName + " c.wav 1 L.lvl\n");
    resetManifest();
    loadAssetManifest("Setting.ini");
    EXPECT_EQ(media.textureCount, 3);
    EXPECT_EQ(media.soundCount, 3);
    ASSERT_EQ(gameState.levelCount, 1);
    ASSERT_EQ(serviceRecord.boxes.size(), 1u);  // three pictures fail, one box
    const RecordedBox& box = serviceRecord.boxes[0];
    EXPECT_EQ(box.text, "Failed to open DIB file a.bmp.\n\nAnd 2 more faults in Setting.ini.");
    // Standard error lists each, in slot order, the long name in full.
    size_t first = box.detail.find("a.bmp");
    size_t second = box.detail.find("Failed to open DIB file " + longName +
                                    ". The name is longer than 255 characters.");
    size_t third = box.detail.find("c.bmp");
    EXPECT_LT(first, second) << box.detail;
    EXPECT_LT(second, third) << box.detail;
    EXPECT_NE(third, std::string::npos) << box.detail;
}

// A count no file could mean runs its section on through every later name:
// one box says so, the faults that follow from it only counted.
TEST(Manifest, ImpossibleCountGivesOneBoxNamingItFirst) {
    struct Case {
        const char* contents;
        const char* first;
        const char* more;
    };
    const Case cases[] = {
        {"2147483648 a.bmp b.bmp 1 s.wav 1 L.lvl",
         "Setting.ini lists 2147483648 pictures; the game has room for 63.",
         "And 7 more faults in Setting.ini."},  // six names read as pictures, no level list
        {"0 13 a.wav 1 L.lvl", "Setting.ini lists 13 sounds; the game has room for 12.",
         "And 1 more fault in Setting.ini."},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("Setting.ini", c.contents);
        resetManifest();
        loadAssetManifest("Setting.ini");
        ASSERT_EQ(serviceRecord.boxes.size(), 1u) << c.contents;
        const std::string& text = serviceRecord.boxes[0].text;
        EXPECT_EQ(text.rfind(c.first, 0), 0u) << text;
        EXPECT_NE(text.find(c.more), std::string::npos) << text;
    }
}

TEST(TextureAlpha, OnlyPureBlackIsTransparent) {
    const unsigned char rgb[] = {0, 0, 0, 1, 0, 0, 0, 0, 1, 255, 255, 255, 0, 1, 0};
    unsigned char rgba[20];
    convertToRgba(rgb, 5, rgba);
    const unsigned char alphas[] = {0, 255, 255, 255, 255};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(rgba[4 * i + 3], alphas[i]) << i;
        EXPECT_EQ(rgba[4 * i], rgb[3 * i]);
        EXPECT_EQ(rgba[4 * i + 1], rgb[3 * i + 1]);
        EXPECT_EQ(rgba[4 * i + 2], rgb[3 * i + 2]);
    }
}
}  // namespace
