/*
 * Checks replays from text to playback: parsing and its error messages, recording a real run and
 * verifying it, and showing a replay with its verdict. RecordedRun copies the game folder, plays a
 * scripted run through playFrame and keeps the recording's text, which the round trip tests then
 * verify as it is, edited, or against changed game files. The game's state, the pointer source and
 * the working folder belong to the whole process, so freshGame has to clear the state before each
 * run that is played.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/input_latch.h"
#include "app/replay.h"
#include "app/verify_replay.h"
#include "app/video_settings.h"
#include "core/game_state.h"
#include "game/frame.h"
#include "game/menu.h"
#include "game/state_hash.h"
#include "platform/cursor.h"
#include "playfield_reset.h"
#include "render/texture.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {
const std::string HEADER =
    "quorvex-replay 1\nseed 7\nvideo 800 600\nfiles 00000000000000ff\ntotals 5 2\n";

TEST(ReplayReader, ReadsTheHeaderFramesAndCheckpoints) {
    // A frame line holds the step in milliseconds, the cursor's x and y, then the messages in
    // order; kd and ku carry a key code, and 27 is Escape. A cursor outside the window, like -3
    // and 700, is valid and kept.
    std::string text = HEADER + "f 16 400 300\nf 17 -3 700 kd27 ku27 bd bu fl x\n";
    // Two frames are already there, so this brings the count to the 60 that the checkpoint and the
    // end line must match.
    for (int i = 2; i < 60; ++i) text += "f 0 1 1\n";
    text += "c 60 0123456789abcdef\nend 60 fedcba9876543210\n";
    Replay replay;
    std::string error;
    ASSERT_TRUE(parseReplay(text, &replay, &error)) << error;
    EXPECT_EQ(replay.seed, 7u);
    EXPECT_EQ(replay.width, 800u);
    EXPECT_EQ(replay.height, 600u);
    EXPECT_EQ(replay.filesDigest, 0xffu);
    EXPECT_EQ(replay.totalScore, 5);
    EXPECT_EQ(replay.totalBricks, 2);
    ASSERT_EQ(replay.frames.size(), 60u);
    const ReplayFrame& second = replay.frames[1];
    EXPECT_EQ(second.stepMs, 17u);
    EXPECT_EQ(second.cursorX, -3);
    EXPECT_EQ(second.cursorY, 700);
    const MessageKind kinds[] = {MsgKeyDown,      MsgKeyUp,     MsgLeftButtonDown,
                                 MsgLeftButtonUp, MsgFocusLost, MsgDestroy};
    ASSERT_EQ(second.messages.size(), std::size(kinds));
    for (size_t i = 0; i < std::size(kinds); ++i) EXPECT_EQ(second.messages[i].kind, kinds[i]);
    EXPECT_EQ(second.messages[0].key, KeyEscape);
    ASSERT_EQ(replay.checkpoints.size(), 1u);
    EXPECT_EQ(replay.checkpoints[0].frame, 60);
    EXPECT_EQ(replay.checkpoints[0].hash, 0x0123456789abcdefull);
    EXPECT_TRUE(replay.finished);
    EXPECT_EQ(replay.endHash, 0xfedcba9876543210ull);
}

TEST(ReplayReader, RefusesDamagedFilesNamingWhy) {
    // Each line is 8 characters long, so substr(8) below drops exactly one frame and leaves 59.
    std::string sixty;
    for (int i = 0; i < 60; ++i) sixty += "f 1 0 0\n";
    // Each text is damaged in one place, and says is a part of the message it must give. Among the
    // limits tried: a seed of 2 to the power 32, one more than fits, a digest in capitals or
    // shorter than 16 digits, and key 256 where codes end at 255.
    const struct {
        std::string text;
        const char* says;
    } cases[] = {
        {"", "empty"},
        {"P6\n", "not a Quorvex replay"},
        {"quorvex-replay 2\n", "version 2"},
        {"quorvex-replay x\n", "version is not a number"},
        {"quorvex-replay 1\nseed 7\n", "header is incomplete"},
        {"quorvex-replay 1\nvideo 800 600\n", "'seed' line is expected"},
        {"quorvex-replay 1\nseed -7\nvideo 800 600\nfiles 00000000000000ff\ntotals 0 0\n",
         "'seed'"},
        {"quorvex-replay 1\nseed 4294967296\nvideo 8 6\nfiles 00000000000000ff\ntotals 0 0\n",
         "'seed'"},
        {"quorvex-replay 1\nseed 1\nvideo 0 600\nfiles 00000000000000ff\ntotals 0 0\n", "'video'"},
        {"quorvex-replay 1\nseed 1\nvideo 8 6\nfiles 00000000000000FF\ntotals 0 0\n", "'files'"},
        {"quorvex-replay 1\nseed 1\nvideo 8 6\nfiles ff\ntotals 0 0\n", "'files'"},
        {"quorvex-replay 1\nseed 1\nvideo 8 6\nfiles 00000000000000ff\ntotals 0 x\n", "'totals'"},
        {HEADER + "f 16 400\n", "line 6: the frame line"},
        {HEADER + "f 16 400 300 kd256\n", "unknown message 'kd256'"},
        {HEADER + "f 16 400 300  bd\n", "unknown message ''"},
        {HEADER + "f +16 400 300\n", "frame line"},
        {HEADER + "f 16 400 99999999999\n", "frame line"},
        {HEADER + "f 16 400 300 zz\n", "unknown message 'zz'"},
        {HEADER + "g 1\n", "unknown line 'g'"},
        {HEADER + "f 16 400 300", "cut short"},
        {HEADER + "c 60 0123456789abcdef\n", "checkpoint of frame 60 after 0 frames"},
        {HEADER + sixty.substr(8) + "c 60 0123456789abcdef\n", "after 59 frames"},
        {HEADER + sixty + "c 60 0123456789abcde\n", "checkpoint line is damaged"},
        {HEADER + sixty + "end 61 0123456789abcdef\n", "counts 61 frames, the file holds 60"},
        {HEADER + "end 0 0123456789abcdef\nf 1 0 0\n", "more after the end"},
    };
    for (const auto& c : cases) {
        Replay replay;
        std::string error;
        EXPECT_FALSE(parseReplay(c.text, &replay, &error)) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " gives: " << error;
    }
}

// The pointer as the test moves it, in client pixels.
int pointerX, pointerY;
void testPointer(int* x, int* y) {
    *x = pointerX;
    *y = pointerY;
}

// One pass of the loop as the game makes it: the messages, then the frame.
void playFrame(uint32_t stepMs, std::vector<Message> messages = {}) {
    for (const Message& m : messages) {
        recordMessage(m);
        windowProc(m);
    }
    // Time comes from the given step and not from a real clock, so a run is the same on every
    // machine.
    advanceFrameClock(gameState.lastMs + stepMs);
    advanceFrame();
    finishInputFrame();
    recordFrame(stepMs);
}

// Runs in one process share the global state, and a new one would start with the last one's ball,
// menu items or held keys. Call it before recording and before each verification that plays.
void freshGame() {
    clearPlayfield(game.playfield);
    resetGameState();
    game.menuItems.count = 0;
    for (int i = 0; i < 256; ++i) keyDown[i] = 0;
    gameState.mouseHeld = false;
}

// A real game folder in the test's own folder, and a short run recorded in
// it: New game clicked, a launch, play steering across, Escape.
struct RecordedRun {
    TempDir dir;
    std::string replay;
    // The replay is started by a bare file name and read back through dir, so the temporary folder
    // is the working folder here.
    RecordedRun() {
        for (const char* name :
             {"Setting.ini", "Video.ini", "Scores.ini", "Levels", "Textures", "Sounds"}) {
            fs::copy(fs::path(QUORVEX_GAME_DIR) / name, fs::path(dir.path) / name,
                     fs::copy_options::recursive);
        }
        freshGame();
        renderContextPresent = false;
        frameCursorSource = testPointer;
        std::string error;
        // ASSERT cannot be used in a constructor, so a failed start is only reported and the run
        // goes on.
        EXPECT_TRUE(startRecording("run.replay", &error)) << error;
        readVideoSettings("Video.ini");
        windowProc(Message{MsgCreate, KeyNone});
        const MenuItem& newGame = game.menuItems[ItemNewGame];
        // Menu positions run from -1 to 1 with y upward, client pixels from 0 with y downward. On
        // 800 by 600, x 0 and y 0.5 give pixel 400, 150.
        pointerX = static_cast<int>((newGame.x + 1) / 2 * gameState.screenWidth);
        pointerY = static_cast<int>((1 - newGame.y) / 2 * gameState.screenHeight);
        for (int i = 0; i < 5; ++i) playFrame(16);
        // Press and release arrive within one frame, so the click must count although the button
        // is up again when the frame runs.
        playFrame(16, {{MsgLeftButtonDown, KeyNone}, {MsgLeftButtonUp, KeyNone}});
        for (int i = 0; i < 20; ++i) playFrame(17);
        playFrame(16, {{MsgLeftButtonDown, KeyNone}, {MsgLeftButtonUp, KeyNone}});
        for (int i = 0; i < 400; ++i) {
            // Sweeps from 100 to at most 699 and jumps back to the left about every 86 frames.
            pointerX = 100 + (i * 7) % 600;
            playFrame(i % 3 == 0 ? 17 : 16);
        }
        playFrame(16, {{MsgKeyDown, KeyEscape}, {MsgKeyUp, KeyEscape}});
        for (int i = 0; i < 10; ++i) playFrame(16);
        finishRecording();
        replay = dir.read("run.replay");
        freshGame();
    }
    // Both settings are global and would otherwise reach the tests that run later.
    ~RecordedRun() {
        frameCursorSource = getCursorPosition;
        renderContextPresent = true;
    }
};

TEST(ReplayRoundTrip, AReplayPlaysAsRecordedAndAChangedFrameIsNamed) {
    RecordedRun run;
    std::string text;
    // The result is 0 for a run that matches, 1 for one that differs and 2 for a replay that
    // cannot be played here.
    ASSERT_EQ(verifyReplay("run.replay", &text), 0) << text;
    // The 438 frames are 5, the click, 20, the launch, 400, Escape and 10. The state hash that
    // follows is left open.
    EXPECT_EQ(text.rfind("replay ok: 438 frames, state ", 0), 0u) << text;
    // The game was played: the menu closed, a ball left the paddle and bricks fell.
    EXPECT_TRUE(gameState.ballLaunched);
    EXPECT_GT(gameState.score, 0);

    // The 40th frame, the ball in flight, took 50 ms instead: it flies on
    // from elsewhere, caught at the next checkpoint.
    std::string changed = run.replay;
    size_t line = 0;
    // Each pass moves line to the f of the next frame line, so after 40 passes it stands on the
    // 40th; the step starts two characters later.
    for (int frames = 0; frames < 40; ++frames) line = changed.find("\nf ", line) + 1;
    size_t step = line + 2;
    changed.replace(step, changed.find(' ', step) - step, "50");
    run.dir.write("changed.replay", changed);
    freshGame();
    EXPECT_EQ(verifyReplay("changed.replay", &text), 1) << text;
    EXPECT_EQ(text.rfind("replay differs at frame 60: ", 0), 0u) << text;

    // The launch's frame and the one after it swapped: the ball leaves a
    // frame late, caught as well.
    std::string reordered = run.replay;
    // The first " bd bu" is the click on New game and the second is the launch, frame 27.
    // Searching back for the line break finds where that line starts.
    size_t first =
        reordered.rfind('\n', reordered.find(" bd bu\n", reordered.find(" bd bu\n") + 1)) + 1;
    size_t second = reordered.find('\n', first) + 1;
    size_t third = reordered.find('\n', second) + 1;
    std::string a = reordered.substr(first, second - first);
    std::string b = reordered.substr(second, third - second);
    reordered.replace(first, third - first, b + a);
    run.dir.write("reordered.replay", reordered);
    freshGame();
    EXPECT_EQ(verifyReplay("reordered.replay", &text), 1) << text;
    EXPECT_EQ(text.rfind("replay differs at frame 60: ", 0), 0u) << text;
}

TEST(ReplayRoundTrip, OtherGameFilesAndUnreadableReplaysAreRefused) {
    RecordedRun run;
    std::string text;
    EXPECT_EQ(verifyReplay("missing.replay", &text), 2);
    EXPECT_NE(text.find("cannot read the replay missing.replay"), std::string::npos) << text;
    EXPECT_EQ(verifyReplay(".", &text), 2) << text;
    std::string level = run.dir.read("Levels/Level_01.lvl");
    // One more line break at the end is enough to change the digest of the game's files.
    run.dir.write("Levels/Level_01.lvl", level + "\n");
    freshGame();
    EXPECT_EQ(verifyReplay("run.replay", &text), 2);
    EXPECT_NE(text.find("recorded against other game files"), std::string::npos) << text;
    // The player's totals are not the game's files: play changes them.
    run.dir.write("Levels/Level_01.lvl", level);
    run.dir.write("Scores.ini", "123 45");
    freshGame();
    EXPECT_EQ(verifyReplay("run.replay", &text), 0) << text;
}
// A shown replay of 120 frames that change nothing, its checkpoints and end
// line as given, played to its end: what it says.
std::string showToTheEnd(bool goodAt60, bool goodAtEnd, bool finished) {
    // Showing here plays no frames, so the state keeps this hash throughout; its complement is
    // sure to differ from it.
    uint64_t now = gameStateHash();
    Replay replay;
    replay.frames.assign(120, ReplayFrame{16, 1, 1, {}});
    // The checkpoint at 120 is right in every case, so a wrong end hash is reported as the end's
    // own difference.
    replay.checkpoints = {{60, goodAt60 ? now : ~now}, {120, now}};
    replay.finished = finished;
    replay.endHash = goodAtEnd ? now : ~now;
    testing::internal::CaptureStdout();
    beginShowingReplay(replay);
    while (nextShownFrame()) checkShownFrame();
    return testing::internal::GetCapturedStdout();
}

TEST(ReplayShowing, SaysTheVerdictOnceAsTheVerifierWordsIt) {
    const std::string h = hashText(gameStateHash()), other = hashText(~gameStateHash());
    const struct {
        bool goodAt60, goodAtEnd, finished;
        std::string said;
    } cases[] = {
        {true, true, true, "replay ok: 120 frames, state " + h + "\n"},
        // Named once, and no verdict at the end after it.
        {false, true, true,
         "replay differs at frame 60: state " + h + ", recorded " + other + "\n"},
        {true, false, true,
         "replay differs at its end, frame 120: state " + h + ", recorded " + other + "\n"},
        {true, true, false,
         "replay ok: 120 frames, state " + h +
             "\n(the recording has no end line: the run did not finish)\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(showToTheEnd(c.goodAt60, c.goodAtEnd, c.finished), c.said)
            << c.goodAt60 << c.goodAtEnd << c.finished;
        EXPECT_FALSE(showingReplay());
    }
}

TEST(ReplayShowing, EscapeStopsItWithoutAVerdict) {
    Replay replay;
    replay.frames.assign(120, ReplayFrame{16, 1, 1, {}});
    replay.finished = true;
    testing::internal::CaptureStdout();
    beginShowingReplay(replay);
    for (int i = 0; i < 30; ++i) {
        ASSERT_NE(nextShownFrame(), nullptr);
        checkShownFrame();
    }
    // A click is answered with false and leaves the showing on; Escape is answered with true and
    // ends it. After that there is no next frame, and one more check must print nothing.
    EXPECT_FALSE(passMessageDuringReplay(Message{MsgLeftButtonDown, KeyNone}));
    EXPECT_TRUE(passMessageDuringReplay(Message{MsgKeyDown, KeyEscape}));
    EXPECT_FALSE(showingReplay());
    EXPECT_EQ(nextShownFrame(), nullptr);
    checkShownFrame();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "replay stopped by Escape after 30 frames: the game is yours\n");
}
}  // namespace

namespace {
// The installed Windows game: the player's folder holds their own files, and
// whatever it lacks is read from the program's.
TEST(ReplayRoundTrip, GameFilesMissingFromTheFolderCountFromWhereTheGameReadsThem) {
    RecordedRun run;
    std::string text;
    const uint64_t whole = gameFilesDigest(".");
    run.dir.write("player/Video.ini", run.dir.read("Video.ini"));
    run.dir.write("player/Scores.ini", "0 0");
    EXPECT_NE(gameFilesDigest("player"), whole);
    // The full path is needed, since the test later makes player the working folder and a relative
    // one would then point there.
    readGameFilesAlsoFrom(fs::current_path());
    EXPECT_EQ(gameFilesDigest("player"), whole);
    // A file of the player's hides the program's of that name.
    std::string level = run.dir.read("Levels/Level_01.lvl");
    run.dir.write("player/Levels/Level_01.lvl", level + "\n");
    EXPECT_NE(gameFilesDigest("player"), whole);
    // The same content in the player's folder gives the same digest, so it does not matter which
    // folder a file came from.
    run.dir.write("player/Levels/Level_01.lvl", level);
    EXPECT_EQ(gameFilesDigest("player"), whole);

    // Played there, the scratch copy takes each file from where it is.
    fs::current_path("player");
    freshGame();
    int code = verifyReplay("../run.replay", &text);
    // The working folder and the second place to read from are put back before the result is
    // checked, so neither carries over into later tests.
    fs::current_path("..");
    readGameFilesAlsoFrom(fs::path());
    EXPECT_EQ(code, 0) << text;
    EXPECT_EQ(text.rfind("replay ok: 438 frames, state ", 0), 0u) << text;
}
}  // namespace
