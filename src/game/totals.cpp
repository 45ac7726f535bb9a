#include "game/totals.h"

#include <cstdio>
#include <string>

#include "core/game_state.h"
#include "platform/files.h"
#include "platform/services.h"
#include "platform/text_file.h"

namespace {
// A total outside 0..MAX_TOTAL (a hand-edited file, or one written by a game
// whose sums wrapped) is brought into range, and stderr says so.
int totalInRange(long long value, const char* path, const char* what) {
    long long kept = value < 0 ? 0 : value > MAX_TOTAL ? MAX_TOTAL : value;
    if (kept != value) {
        std::fprintf(stderr, "Quorvex: %s: the %s %lld is out of range; %lld is used\n", path, what,
                     value, kept);
    }
    return static_cast<int>(kept);
}

// Reads the two totals; a total that cannot be read stays as it was, and
// the first one read is kept. False when the file cannot be opened.
bool readTotalsFile(const char* path, int* score, int* bricks) {
    FILE* file = openTextFile(path);
    if (!file) return false;
    long long first = 0, second = 0;
    int read = std::fscanf(file, "%lld %lld", &first, &second);
    if (read >= 1) *score = totalInRange(first, path, "score total");
    if (read >= 2) *bricks = totalInRange(second, path, "bricks total");
    std::fclose(file);
    return true;
}

void saveFailed(const char* reason) {
    std::string text = "Could not save the totals to Scores.ini";
    text += reason;
    showMessageBox("Error", text.c_str());
}
}  // namespace

void readTotals() {
    int score = 0, bricks = 0;
    if (!readTotalsFile(TOTALS_FILE, &score, &bricks)) {
        showMessageBox("Error", "Not file Scores.ini");
        return;
    }
    gameState.totalScore = score;
    gameState.totalBricks = bricks;
}

bool writeTotals() {
    // A link is kept: the file it points at is the one replaced, in its own folder.
    std::string target = resolveFileLink(TOTALS_FILE);
    std::string lockPath = target + ".lock";
    FileLock lock;
    if (!lockFile(lockPath.c_str(), &lock)) {
        std::fprintf(stderr, "Quorvex: cannot lock %s; saving the totals without it\n",
                     lockPath.c_str());
    }
    // Another game in this folder may have saved since this one started: add
    // this run to what the file holds now, so neither run is lost.
    int score = 0, bricks = 0;
    readTotalsFile(target.c_str(), &score, &bricks);
    score = addToTotal(score, gameState.runScore);
    bricks = addToTotal(bricks, gameState.runBricks);

    bool saved = false;
    const char* reason = ".";
    if (!isFileWritable(target.c_str())) {
        reason = ": the file is read-only.";
    } else {
        char text[32];
        int length = std::snprintf(text, sizeof text, "%d %d", score, bricks);
        saved = replaceFileAtomically(target.c_str(), text, static_cast<size_t>(length));
    }
    if (saved) {
        removeStaleTemporaries(target.c_str());
        gameState.totalScore = score;
        gameState.totalBricks = bricks;
        gameState.runScore = 0;
        gameState.runBricks = 0;
    }
    unlockFile(&lock);
    if (!saved) saveFailed(reason);
    return saved;
}
