#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/app.h"
#include "app/input_latch.h"
#include "app/replay.h"
#include "app/verify_replay.h"
#include "app/video_settings.h"
#include "core/game_state.h"
#include "game/frame.h"
#include "game/state_hash.h"
#include "platform/cursor.h"
#include "recorder.h"
#include "temp_dir.h"

// The committed recording is only worth its place if it plays what it is
// kept for: the first level of the shipped game to its end, with the menu
// opened and closed, a ball lost and a capsule caught. Played here frame by
// frame from the file, watching the game.

namespace fs = std::filesystem;

namespace {

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const ReplayFrame* playedFrame;

void playedCursor(int* x, int* y) {
    *x = playedFrame ? playedFrame->cursorX : 0;
    *y = playedFrame ? playedFrame->cursorY : 0;
}

struct Seen {
    long frames = 0;
    int menuOpenedInPlay = 0, menuClosedInPlay = 0;
    int livesLost = 0;
    int capsulesCaught = 0;
    long levelFinishedAt = -1;
};

TEST(CommittedReplay, PlaysTheFirstLevelToItsEndWithMenuLostBallAndCapsule) {
    TempDir dir;
    for (const char* name :
         {"Setting.ini", "Video.ini", "Scores.ini", "Levels", "Textures", "Sounds"}) {
        fs::copy(fs::path(QUORVEX_GAME_DIR) / name, fs::path(dir.path) / name,
                 fs::copy_options::recursive);
    }
    std::string text = readText(QUORVEX_COMMITTED_REPLAY);
    Replay replay;
    std::string error;
    ASSERT_TRUE(parseReplay(text, &replay, &error)) << error;
    ASSERT_EQ(replay.filesDigest, gameFilesDigest("."))
        << "the committed replay was recorded against other game files: record it again";
    ASSERT_TRUE(replay.finished);
    dir.write("Scores.ini",
              std::to_string(replay.totalScore) + " " + std::to_string(replay.totalBricks));

    readVideoSettings("Video.ini");
    startReplayWithoutWindow(replay);
    ASSERT_TRUE(serviceRecord.boxes.empty()) << serviceRecord.boxes[0].text;
    frameCursorSource = playedCursor;
    Seen seen;
    bool started = false;
    for (const ReplayFrame& frame : replay.frames) {
        bool menu = gameState.menuVisible;
        int lives = gameState.lives, score = gameState.score, bricks = gameState.bricksLeft;
        int level = gameState.levelIndex;
        for (const Message& m : frame.messages) windowProc(m);
        playedFrame = &frame;
        advanceFrameClock(gameState.lastMs + frame.stepMs);
        advanceFrame();
        finishInputFrame();
        ++seen.frames;
        if (!started) {
            started = !gameState.menuVisible;  // "New game"
            continue;
        }
        // Counted while the first level is played, up to its end.
        if (seen.levelFinishedAt >= 0 || level != 0) continue;
        if (!menu && gameState.menuVisible) ++seen.menuOpenedInPlay;
        if (menu && !gameState.menuVisible) ++seen.menuClosedInPlay;
        if (gameState.lives < lives) ++seen.livesLost;
        // A brick of the first level is worth 5, a capsule 10.
        if (gameState.score - score - 5 * (bricks - gameState.bricksLeft) == 10) {
            ++seen.capsulesCaught;
        }
        if (gameState.levelComplete && gameState.bricksLeft == 0)
            seen.levelFinishedAt = seen.frames;
    }
    uint64_t finalHash = gameStateHash();
    endPlayingReplay();
    frameCursorSource = getCursorPosition;

    EXPECT_EQ(finalHash, replay.endHash);
    EXPECT_GE(seen.levelFinishedAt, 0) << "the first level is not finished";
    EXPECT_GE(seen.menuOpenedInPlay, 1);
    EXPECT_GE(seen.menuClosedInPlay, 1);
    EXPECT_GE(seen.livesLost, 1);
    EXPECT_GE(seen.capsulesCaught, 1);
    std::printf(
        "level finished at frame %ld of %ld; menu opened %d times, %d lives lost, "
        "%d capsules caught\n",
        seen.levelFinishedAt, seen.frames, seen.menuOpenedInPlay, seen.livesLost,
        seen.capsulesCaught);
}

}  // namespace
