/*
 * Judges what the readers of pictures, sounds, manifests, video settings, totals, options, replays
 * and levels left behind, returning "" when the rules hold and otherwise a sentence on the first
 * one broken. Several checks look at the shared serviceRecord and gameState, so these must be
 * reset before the reader runs and left alone until the check is done. The totals and options
 * checks call reader and writer themselves on files in the working directory, so the input has to
 * lie there first. A level is checked once after loading and again after each frame played on it.
 */
#pragma once
// What each reader of outside input promises whatever the file holds. The
// fuzzers abort on a broken promise; the regression test replays the inputs
// they found through the same checks.

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "app/replay.h"
#include "app/video_settings.h"
#include "assets/bmp.h"
#include "assets/manifest.h"
#include "assets/sound.h"
#include "assets/textures.h"
#include "assets/wav.h"
#include "core/game_state.h"
#include "game/flow.h"
#include "game/options.h"
#include "game/rules.h"
#include "game/totals.h"
#include "platform/window.h"
#include "playfield/level.h"
#include "playfield_checks.h"
#include "playfield_reset.h"
#include "recorder.h"

// A file that cannot be opened reads as empty. Binary mode keeps line endings as stored, which the
// exact text comparisons below rely on.
inline std::string readWholeFile(const char* path) {
    std::string contents;
    FILE* file = std::fopen(path, "rb");
    if (!file) return contents;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) contents.append(buffer, n);
    std::fclose(file);
    return contents;
}

// Closing flushes buffered data and can fail too, so its result counts. It stands first in the &&
// so the file is closed even after a short write.
inline bool writeWholeFile(const char* path, const void* data, size_t size) {
    FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    bool ok = std::fwrite(data, 1, size, file) == size;
    return (std::fclose(file) == 0) && ok;
}

// The image is looked at only after a success; a refusal must have shown exactly one message box.
inline std::string checkBmpResult(bool decoded, const RgbImage& image) {
    const auto& boxes = serviceRecord.boxes;
    if (decoded) {
        if (!boxes.empty()) return "a decoded picture also showed a message";
        if (image.width <= 0 || image.height <= 0) return "a decoded picture has no pixels";
        // Widened before multiplying, so large sizes do not overflow an int. Rows carry no
        // padding: 2 x 3 pixels need exactly 18 bytes.
        size_t expected = static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3;
        if (image.pixels.size() != expected) return "the pixels do not fill width x height x 3";
        return "";
    }
    if (boxes.size() != 1)
        return "a refused picture showed " + std::to_string(boxes.size()) + " messages";
    const std::string& text = boxes[0].text;
    // Three texts must match whole. The open failure is matched by its beginning only, as rfind
    // from position 0 tests nothing but the prefix.
    bool known = text == "Unknown DIB file format." || text == "Image file conversion error." ||
                 text == "Out of memory." || text.rfind("Failed to open DIB file ", 0) == 0;
    if (boxes[0].caption != "Error" || !known) return "unknown message: " + text;
    return "";
}

// After a refusal only the reason counts; the sound's fields are not looked at.
inline std::string checkWavResult(bool read, const WavSound& sound, const std::string& why,
                                  size_t fileSize) {
    if (!read) return why.empty() ? "a refused sound gave no reason" : "";
    if (sound.channels != 1 && sound.channels != 2)
        return "channels " + std::to_string(sound.channels);
    if (sound.bitsPerSample != 8 && sound.bitsPerSample != 16) {
        return "bits " + std::to_string(sound.bitsPerSample);
    }
    if (sound.rate < 0) return "a negative rate";
    // mu-law samples are widened to two bytes each.
    if (sound.samples.size() > 2 * fileSize) return "more samples than the file holds";
    return "";
}

// Empties the names as well as the counts, so the next check sees only what the next read stored.
inline void resetManifestState() {
    media.textureCount = 0;
    std::memset(media.textureIds, 0, sizeof media.textureIds);
    std::memset(levelFiles, 0, sizeof levelFiles);
    gameState.levelCount = 0;
}

inline std::string checkManifestResult() {
    if (serviceRecord.quitRequests != 0) return "an existing manifest asked to quit";
    // Textures must stay one below MAX_TEXTURES, while the levels may fill all MAX_LEVELS places.
    if (media.textureCount < 0 || media.textureCount > MAX_TEXTURES - 1) {
        return "texture count " + std::to_string(media.textureCount);
    }
    if (gameState.levelCount < 0 || gameState.levelCount > MAX_LEVELS) {
        return "level count " + std::to_string(gameState.levelCount);
    }
    for (int i = 0; i < gameState.levelCount; ++i) {
        // strnlen gives MAX_NAME when it finds no zero byte within the array, so the longest valid
        // name has MAX_NAME - 1 characters.
        if (strnlen(levelFiles[i], MAX_NAME) == MAX_NAME) {
            return "level name " + std::to_string(i) + " is not terminated";
        }
    }
    return "";
}

inline std::string checkVideoSettingsResult() {
    const auto& record = serviceRecord;
    int depth;
    uint32_t modeWidth, modeHeight;
    bool fullScreen = displayModeRequested(&depth, &modeWidth, &modeHeight);
    if (record.quitRequests != 0) return "an existing Video.ini asked to quit";
    // The recorded exit returns to its caller instead of ending the process, so the state after a
    // refusal can still be examined.
    if (record.processExits > 0) {
        if (record.processExits != 1 || record.boxes.size() != 1 ||
            record.boxes[0].text != "Video mode is not correct!") {
            return "a refused size must show one message and end the process once";
        }
        // Zero means untouched here, which holds only if gameState was cleared before the settings
        // were read.
        if (gameState.screenWidth != 0 || gameState.screenHeight != 0 || fullScreen) {
            return "a refused size still set the display";
        }
        return "";
    }
    if (!record.boxes.empty()) return "an accepted size showed a message";
    if (!isAcceptedWidth(gameState.screenWidth) || !isAcceptedHeight(gameState.screenHeight)) {
        return "size " + std::to_string(gameState.screenWidth) + " x " +
               std::to_string(gameState.screenHeight) + " was taken";
    }
    // The mode's size is compared only when full screen was requested; otherwise the two values
    // are not used.
    if (fullScreen &&
        (modeWidth != gameState.screenWidth || modeHeight != gameState.screenHeight)) {
        return "the full-screen mode differs from the window size";
    }
    return "";
}

// Reads Scores.ini of the working directory, then writes the totals back and
// reads them again: the writer's text must be exactly "%d %d" and read the same.
inline std::string checkTotalsRoundTrip() {
    // Taken before anything is written, to show that a refused save leaves the file's bytes as
    // they were.
    std::string before = readWholeFile(TOTALS_FILE);
    gameState = GameState{};
    readTotals();
    if (!serviceRecord.boxes.empty()) {
        // Said at the start: a file without two totals is never replaced.
        if (totalsCanBeSaved()) return "a message for a Scores.ini that is saved over";
        // Gives the game something new to save; both forms of writeTotals must still refuse.
        addToTotals(5, 1);
        if (writeTotals() || writeTotals(true)) return "a Scores.ini without totals was replaced";
        if (readWholeFile(TOTALS_FILE) != before) return "a Scores.ini without totals changed";
        return "";
    }
    int score = gameState.totalScore, bricksDone = gameState.totalBricks;
    if (!writeTotals()) return "the totals could not be written back";
    char expected[32];
    std::snprintf(expected, sizeof expected, "%d %d", score, bricksDone);
    if (readWholeFile(TOTALS_FILE) != expected) return "Scores.ini is not exactly \"%d %d\"";
    // Overwrites both totals, so a second read that stored nothing cannot pass on leftover values.
    gameState.totalScore = gameState.totalBricks = 12345;
    readTotals();
    if (gameState.totalScore != score || gameState.totalBricks != bricksDone) {
        return "the totals written back read differently";
    }
    return "";
}

// Reads Options.ini of the working directory, writes the choice back and
// reads it again: the file is then exactly the documented text, read the same.
inline std::string checkOptionsRoundTrip() {
    bool soundOn = readSoundOption(OPTIONS_FILE);
    // writeOptions() takes no argument, so the choice reaches it through the mute state, which has
    // the opposite sense.
    setSoundMuted(!soundOn);
    if (!writeOptions()) return "the options could not be written back";
    if (readWholeFile(OPTIONS_FILE) != (soundOn ? "Sound on\n" : "Sound off\n"))
        return "Options.ini is not exactly \"Sound on\" or \"Sound off\"";
    if (readSoundOption(OPTIONS_FILE) != soundOn)
        return "the choice written back reads differently";
    setSoundMuted(false);
    return "";
}

// A replay's text is refused with a reason, or read into what, written out
// again, reads the same and writes the same text.
inline std::string checkReplayRoundTrip(std::string_view text) {
    Replay replay;
    std::string error;
    if (!parseReplay(text, &replay, &error)) {
        return error.empty() ? "a refused replay gives no reason" : "";
    }
    std::string written = formatReplay(replay);
    Replay again;
    if (!parseReplay(written, &again, &error)) return "a replay written back is refused: " + error;
    // Compares the two texts instead of the fields, so whatever formatReplay writes is covered.
    if (formatReplay(again) != written) return "a replay written back reads differently";
    // Frames must rise strictly: 10 followed by 10 fails. Starting at 1 lets lists of none or one
    // pass.
    for (size_t i = 1; i < replay.checkpoints.size(); ++i) {
        if (replay.checkpoints[i].frame <= replay.checkpoints[i - 1].frame)
            return "the checkpoints are out of order";
    }
    // A checkpoint may equal the frame count: with 100 frames, 100 passes and 101 fails.
    if (!replay.checkpoints.empty() &&
        replay.checkpoints.back().frame > static_cast<long>(replay.frames.size()))
        return "a checkpoint lies past the last frame";
    return "";
}

// The cursor is set last because the reset replaces the whole gameState; 400 is the middle of its
// 800 pixel width.
inline void resetPlayfieldState(Playfield& pf) {
    resetPlayfield(pf);
    gameState.cursorX = 400;
}

inline std::string checkLoadedLevel(const Playfield& pf) {
    if (serviceRecord.quitRequests != 0) return "an existing level file asked to quit";
    // Messages alone do not fail a level, provided each is captioned as an error.
    for (const RecordedBox& box : serviceRecord.boxes) {
        if (box.caption != "Error") return "level message with caption " + box.caption;
    }
    if (pf.bricks.count > MAX_BRICKS - 1) return "more bricks than a level may hold";
    if (pf.balls.count != 1 || pf.paddles.count != 1) return "the level has no ball or no paddle";
    return findPlayfieldFault(pf);
}

// Plays the loaded level without drawing: the paddle follows the ball with a
// changing aim, so the ball reaches whatever the file put in its way.
inline std::string playLevelWithoutDrawing(Playfield& pf, int frames, float dt) {
    gameState.dt = dt;
    gameState.ballLaunched = 1;
    for (int frame = 0; frame < frames; ++frame) {
        if (pf.balls.count > 0) {
            // Swings between -0.06 and 0.06, so the paddle meets the ball at changing distances
            // from its middle.
            float aim = 0.06f * std::sin(0.37f * static_cast<float>(frame));
            float x = pf.balls[0].x - aim;
            float half = static_cast<float>(gameState.screenWidth) * 0.5f;
            // Turns a field position around 0 into a pixel: on an 800 wide screen, x = 0.5 gives
            // 0.5 * 400 * 1.17 + 400 = 634.
            gameState.cursorX = static_cast<int>(std::lround(x * half * 1.17f + half));
        }
        // The reports are dropped and scoreBallUpdate is not called, so a lost ball does not end
        // the run.
        for (int i = 0; i < pf.balls.count; ++i) updateBall(pf, i);
        syncBallSprites(pf);
        updateBrickWobble(pf);
        updatePaddles(pf, gameState.cursorX);
        animateSprites(pf.sprites);
        updateParticles(pf.particles);
        // Recounted after the balls have moved, since findBricksLeftFault below checks the count
        // against this frame's bricks.
        countBricksLeft(pf);
        std::string fault = findPlayfieldFault(pf);
        if (fault.empty()) fault = findBricksLeftFault(pf);
        if (!fault.empty()) return "frame " + std::to_string(frame) + ": " + fault;
        // Set again after each frame, so a ball put to rest during it flies on in the next.
        gameState.ballLaunched = 1;
    }
    return "";
}
