// Options.ini, and the keys and pad buttons that act beyond being held.
#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

#include "app/app.h"
#include "app/input_latch.h"
#include "assets/sound.h"
#include "game/options.h"
#include "playfield/bricks.h"
#include "temp_dir.h"
#include "two_level_game.h"

namespace {
using namespace std::literals;

struct OptionCase {
    const char* name;
    // A default-made view has a null pointer, while an empty literal has a real one. That is how a
    // missing file and an empty file stay apart although both have length 0.
    std::string_view contents;  // no data: no file
    bool soundOn;
};

// Sound is off only when the last line that can be understood says so; whatever cannot be read
// leaves it on. The sv suffix keeps the length of each literal, so the zero byte in Binary does
// not cut the contents short.
const OptionCase optionCases[] = {
    {"Missing", {}, true},
    {"Empty", ""sv, true},
    {"Off", "Sound off\n"sv, false},
    {"On", "Sound on\n"sv, true},
    {"AnyCase", "sOUND OFF"sv, false},
    {"WindowsLineEnds", "Sound off\r\n"sv, false},
    {"ByteOrderMark", "\xEF\xBB\xBFSound off\n"sv, false},
    {"TheLastLineCounts", "Sound off\nSound on\n"sv, true},
    {"UnknownNamesPassedOver", "Volume 3\nSound off\n"sv, false},
    {"UnknownValue", "Sound maybe\n"sv, true},
    {"NoValue", "Sound"sv, true},
    {"NameRunOn", "Soundoff"sv, true},
    {"Binary", "\x01\xff\x00\x7f\x80"sv, true},
    {"HugeWord", "Sound oooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooff"sv,
     true},
};

class OptionsReadTest : public testing::TestWithParam<OptionCase> {};

TEST_P(OptionsReadTest, DamagedOrMissingMeansSoundOn) {
    const OptionCase& c = GetParam();
    TempDir dir;
    // The test is on the pointer, not on empty(), or the Empty case would run without a file. The
    // file goes into the temporary folder, where the relative name is then looked up.
    if (c.contents.data()) dir.write(OPTIONS_FILE, std::string(c.contents));
    EXPECT_EQ(readSoundOption(OPTIONS_FILE), c.soundOn);
}

INSTANTIATE_TEST_SUITE_P(Files, OptionsReadTest, testing::ValuesIn(optionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OptionsFile, NotAFileMeansSoundOn) {
    TempDir dir;
    std::filesystem::create_directory(std::filesystem::path(dir.path) / OPTIONS_FILE);
    EXPECT_TRUE(readSoundOption(OPTIONS_FILE));
    EXPECT_TRUE(readSoundOption(DEVICE_PATH));
}

// What is written reads back the same, and is the documented text.
TEST(OptionsFile, WrittenChoicesReadBack) {
    TempDir dir;
    for (bool mute : {true, false, true}) {
        setSoundMuted(mute);
        ASSERT_TRUE(writeOptions());
        EXPECT_EQ(dir.read(OPTIONS_FILE), mute ? "Sound off\n" : "Sound on\n");
        // Turning the choice round before reading means that the value checked next can only have
        // come from the file.
        setSoundMuted(!mute);
        readOptions();
        EXPECT_EQ(soundMuted(), mute);
    }
    setSoundMuted(false);
}

// A folder in the file's place cannot be replaced: the write fails, nothing
// is lost and the game goes on with the choice made.
TEST(OptionsFile, AFileThatCannotBeWrittenIsLeftAlone) {
    TempDir dir;
    std::filesystem::create_directory(std::filesystem::path(dir.path) / OPTIONS_FILE);
    // A file inside keeps the folder from being removed or replaced as an empty one could be, and
    // reading it back afterwards shows that the failed write left the folder's contents alone.
    dir.write(std::string(OPTIONS_FILE) + "/keep", "x");
    setSoundMuted(true);
    EXPECT_FALSE(writeOptions());
    EXPECT_EQ(dir.read(std::string(OPTIONS_FILE) + "/keep"), "x");
    EXPECT_TRUE(soundMuted());
    // The mute choice outlives the test, so it is put back for those that follow.
    setSoundMuted(false);
}

// Keys and pad buttons through the window procedure, as the event loop
// delivers them, on a game of two short levels.
struct ControlsTest : TwoLevelGame {
    void SetUp() override {
        TwoLevelGame::SetUp();
        // Settles any release still waiting from an earlier test, so that each test begins with no
        // input pending.
        finishInputFrame();
        setSoundMuted(false);
    }
    void TearDown() override {
        // Lifts every key these tests press, even when a failed ASSERT ended the test early. The
        // releases take effect in finishInputFrame, so it has to come after them.
        for (Key key : {KeySpace, KeyM, KeyPadA, KeyPadStart, KeyEscape}) up(key);
        finishInputFrame();
        setSoundMuted(false);
        TwoLevelGame::TearDown();
    }
    static void down(Key key) { windowProc(Message{MsgKeyDown, key}); }
    static void up(Key key) { windowProc(Message{MsgKeyUp, key}); }
    // Puts the cursor on the centre of the item, using half of an 800 x 600 screen as the scale.
    void pointAt(int item) {
        gameState.cursorX = static_cast<int>((game.menuItems[item].x + 1) * 400);
        gameState.cursorY = static_cast<int>((1 - game.menuItems[item].y) * 300);
    }
    // The menu's part of a frame, then the releases that waited for it.
    static void menuFrame() {
        // The releases come last so that a key pressed and let go between two frames still counts
        // as held while the clicks are handled. Finishing the input first would lose such a tap.
        updateMenuHover();
        handleMenuClicks();
        finishInputFrame();
    }
    bool captionSays(const char* headline) {
        Caption caption{};
        // The headline is looked at only when there is a current caption; with none, the answer is
        // false.
        return currentCaption(&caption) && std::string(caption.headline) == headline;
    }
};

TEST_F(ControlsTest, MutesOnceAPressAndTheChoiceIsKept) {
    down(KeyM);
    down(KeyM);  // the key's repeats
    down(KeyM);
    EXPECT_TRUE(soundMuted());
    EXPECT_EQ(dir.read(OPTIONS_FILE), "Sound off\n");
    EXPECT_TRUE(captionSays("Sound off"));
    up(KeyM);
    // The release has to be settled before the next key down counts as a new press, which then
    // turns the sound back on.
    finishInputFrame();
    down(KeyM);
    EXPECT_FALSE(soundMuted());
    EXPECT_EQ(dir.read(OPTIONS_FILE), "Sound on\n");
    EXPECT_TRUE(captionSays("Sound on"));
}

TEST_F(ControlsTest, TheSoundCaptionFadesWithinAboutASecond) {
    down(KeyM);
    // Ninety steps of 16 ms move the game's clock on by 1440 ms, with the captions updated at each
    // step as in play.
    for (int frame = 0; frame < 90; ++frame) {
        gameState.lastMs += 16;
        updateCaptions();
    }
    EXPECT_FALSE(captionSays("Sound off"));
}

TEST_F(ControlsTest, SpaceLaunchesInPlayButNeverClicksTheMenu) {
    // Exit is the telling place to point at: a press taken for a click would show up as a quit
    // request.
    pointAt(ItemExit);
    down(KeySpace);
    menuFrame();
    up(KeySpace);
    menuFrame();
    EXPECT_EQ(serviceRecord.quitRequests, 0) << "Space over Exit left the game";
    EXPECT_TRUE(gameState.menuVisible);
    pressNewGame();
    EXPECT_FALSE(gameState.ballLaunched);
    down(KeySpace);
    EXPECT_TRUE(gameState.ballLaunched);
    // Space launches the ball without marking the mouse button as held, and that mark is what the
    // menu's clicks go by.
    EXPECT_FALSE(gameState.mouseHeld);
    up(KeySpace);
}

TEST_F(ControlsTest, SpaceGoesOnToTheNextLevelAsAClickDoes) {
    pressNewGame();
    finishLevel();
    ASSERT_TRUE(gameState.levelComplete);
    // One press does one thing: it loads the second level, index 1 with its two bricks, and is
    // then used up. Launching the ball takes another press.
    down(KeySpace);
    EXPECT_FALSE(gameState.levelComplete);
    EXPECT_EQ(gameState.levelIndex, 1);
    EXPECT_EQ(pf.bricks.count, 2);
    EXPECT_FALSE(gameState.ballLaunched) << "the press that loads a level does not launch";
}

TEST_F(ControlsTest, PadAIsTheLeftButton) {
    pointAt(ItemScores);
    down(KeyPadA);
    up(KeyPadA);  // a tap between two frames
    // The release is already in, yet this frame must still see the press and open the panel; only
    // at its end does mouseHeld drop.
    menuFrame();
    EXPECT_TRUE(gameState.scoresPanelOpen);
    EXPECT_FALSE(gameState.mouseHeld);
    pointAt(ItemNewGame);
    down(KeyPadA);
    menuFrame();
    EXPECT_FALSE(gameState.menuVisible);
    // The press that started the game has to end first, since launching needs a fresh one.
    up(KeyPadA);
    finishInputFrame();
    down(KeyPadA);
    EXPECT_TRUE(gameState.ballLaunched);
}

TEST_F(ControlsTest, PadStartTogglesTheMenuAsEscapeDoes) {
    pressNewGame();
    gameState.escTimer = 0;
    std::vector<int> toggles;
    for (int frame = 1; frame <= 50; ++frame) {
        // By frame 5 the timer has gathered only four steps, 0.2, so that press is refused. By
        // frame 25 it has 24 steps, past the 1.0 it needs. The timer therefore runs on while the
        // button is up.
        if (frame == 5 || frame == 25) down(KeyPadStart);  // too soon, then in time
        if (frame == 6 || frame == 26) up(KeyPadStart);
        bool before = gameState.menuVisible;
        handleEscape();
        if (gameState.menuVisible != before) toggles.push_back(frame);
        finishInputFrame();
    }
    // A single entry also shows that the early press is not remembered and carried out once the
    // timer is full, and that frame 26, where the release is still waiting, does not toggle back.
    EXPECT_EQ(toggles, std::vector<int>{25});
    EXPECT_TRUE(gameState.menuVisible);
}
}  // namespace
