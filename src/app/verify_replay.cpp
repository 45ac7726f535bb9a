/*
 * Plays a recorded run again, either without a window while comparing state hashes, or in the
 * window through runGame. Both ways first parse the replay and match its digest against the
 * current folder, then work inside a scratch copy of the game files and delete it afterwards.
 * Without a window, startReplayWithoutWindow has to come before playReplayFrames, because it sets
 * the seed, the cursor source and the zero the clock steps add up from.
 */
#include "app/verify_replay.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/app.h"
#include "app/input_latch.h"
#include "app/video_settings.h"
#include "core/game_state.h"
#include "game/frame.h"
#include "game/state_hash.h"
#include "platform/clock.h"
#include "platform/cursor.h"
#include "platform/files.h"

namespace fs = std::filesystem;

namespace {
// Null from the start-up until the first frame, when the cursor reads 0, 0. Afterwards it points
// into the caller's Replay, which must stay alive while replayCursor is installed.
const ReplayFrame* playedFrame;

void replayCursor(int* x, int* y) {
    *x = playedFrame ? playedFrame->cursorX : 0;
    *y = playedFrame ? playedFrame->cursorY : 0;
}
}  // namespace

void startReplayWithoutWindow(const Replay& replay) {
    // The seed must be in place before MsgCreate starts the game up, since the start-up takes it.
    beginPlayingReplay(replay.seed);
    playedFrame = nullptr;
    frameCursorSource = replayCursor;
    windowProc(Message{MsgCreate, KeyNone});
    // Each step is added to lastMs, so from 0 a first step of 16 asks for clock reading 16,
    // whatever the real clock says.
    gameState.lastMs = 0;
}

int playReplayFrames(const Replay& replay, std::string* text) {
    size_t next = 0;
    long played = 0;
    for (const ReplayFrame& frame : replay.frames) {
        for (const Message& m : frame.messages) windowProc(m);
        // Set before advanceFrame, so that a cursor read during the frame gets this frame's
        // position.
        playedFrame = &frame;
        advanceFrameClock(gameState.lastMs + frame.stepMs);
        advanceFrame();
        finishInputFrame();
        ++played;
        // The count is compared after the increment: a checkpoint for frame 60 is checked once 60
        // frames have run. Checkpoints must be in ascending order, as next moves on only after a
        // match.
        if (next < replay.checkpoints.size() && replay.checkpoints[next].frame == played) {
            uint64_t now = gameStateHash();
            if (now != replay.checkpoints[next].hash) {
                *text = checkpointDiffers(played, now, replay.checkpoints[next].hash);
                return 1;
            }
            ++next;
        }
    }
    return replayEnd(replay, played, gameStateHash(), text);
}

namespace {
// Reads and checks FILE against the game files of the current folder: 0, or
// 2 with the message.
int openReplay(const char* path, Replay* replay, std::string* text) {
    std::string contents;
    std::string error;
    if (!readReplayFile(path, &contents)) {
        *text = std::string("quorvex: cannot read the replay ") + path + ": " +
                std::strerror(errno) + "\n";
        return 2;
    }
    if (!parseReplay(contents, replay, &error)) {
        *text = std::string("quorvex: ") + path + ": " + error + "\n";
        return 2;
    }
    // The digest is of the folder the program was started in, so this has to come before
    // enterScratchCopy changes it.
    if (gameFilesDigest(".") != replay->filesDigest) {
        *text =
            std::string("quorvex: ") + path +
            ": it was recorded against other game files (levels, pictures, sounds or settings)\n";
        return 2;
    }
    return 0;
}

// The game saves its totals as it plays: a replay plays in a scratch copy of
// the game files, which starts from the totals of the recording. 0 once the
// copy is the current folder, or 2 with the message.
int enterScratchCopy(const Replay& replay, fs::path* home, fs::path* scratch, std::string* text) {
    std::error_code ec;
    *home = fs::current_path(ec);
    fs::path temp = fs::temp_directory_path(ec);
    bool made = false;
    // A folder no other replay uses: the first name not taken.
    for (unsigned n = 0; !made && !ec && n < 10000; ++n) {
        *scratch = temp / ("quorvex-replay-" + std::to_string(millisecondClock()) + "-" +
                           std::to_string(n));
        // A name already taken as a folder gives false with ec clear, and the loop tries the next
        // n. A real failure sets ec and ends the loop.
        made = fs::create_directory(*scratch, ec);
    }
    for (const fs::path& rel : made ? gameFileNames(home->string()) : std::vector<fs::path>{}) {
        fs::create_directories((*scratch / rel).parent_path(), ec);
        // The source may lie outside home, but the copy keeps the relative name, so the scratch
        // folder ends up complete.
        if (!ec) fs::copy_file(gameFileSource(home->string(), rel), *scratch / rel, ec);
        if (ec) break;
    }
    if (!made || ec) {
        *text = "quorvex: cannot make a scratch copy of the game files: " + ec.message() + "\n";
        // The message is built before this, because remove_all overwrites ec.
        if (made) fs::remove_all(*scratch, ec);
        return 2;
    }
    std::string totals =
        std::to_string(replay.totalScore) + " " + std::to_string(replay.totalBricks);
    replaceFileAtomically((*scratch / "Scores.ini").string().c_str(), totals.data(), totals.size());
    fs::current_path(*scratch, ec);
    return 0;
}

void leaveScratchCopy(const fs::path& home, const fs::path& scratch) {
    std::error_code ec;
    // Leaves the scratch folder before deleting it, so the process does not stand in a folder that
    // is gone.
    fs::current_path(home, ec);
    fs::remove_all(scratch, ec);
}
}  // namespace

int verifyReplay(const char* path, std::string* text) {
    Replay replay;
    fs::path home, scratch;
    if (openReplay(path, &replay, text) != 0 ||
        enterScratchCopy(replay, &home, &scratch, text) != 0)
        return 2;
    // Stays 2 when the sizes differ, as no frame is played then.
    int code = 2;
    readVideoSettings("Video.ini");
    if (gameState.screenWidth != replay.width || gameState.screenHeight != replay.height) {
        *text = std::string("quorvex: ") + path + ": recorded at " + std::to_string(replay.width) +
                "x" + std::to_string(replay.height) + ", and Video.ini asks for " +
                std::to_string(gameState.screenWidth) + "x" +
                std::to_string(gameState.screenHeight) + "\n";
    } else {
        startReplayWithoutWindow(replay);
        code = playReplayFrames(replay, text);
        endPlayingReplay();
        // Takes replayCursor out before replay goes out of scope, since playedFrame still points
        // into its frames.
        frameCursorSource = getCursorPosition;
    }
    leaveScratchCopy(home, scratch);
    return code;
}

int showReplay(const char* path, std::string* text) {
    Replay replay;
    fs::path home, scratch;
    if (openReplay(path, &replay, text) != 0 ||
        enterScratchCopy(replay, &home, &scratch, text) != 0)
        return 2;
    beginShowingReplay(replay);
    int code = runGame();
    stopShowingReplay();
    leaveScratchCopy(home, scratch);
    // checkShownFrame prints the verdict itself, so no text is left for the caller.
    text->clear();
    return code;
}
