#include "game/totals.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/game_state.h"
#include "platform/files.h"
#include "platform/services.h"
#include "platform/text_file.h"

namespace {
// Set when Scores.ini holds something other than totals, or cannot be read:
// it may be a player's own file (or what a link points at), so it is never
// replaced. Also set when there is nowhere to save at all.
bool fileUnusable = false;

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

enum TotalsRead { TotalsOk, TotalsMissing, TotalsNotAFile, TotalsUnreadable, TotalsNotNumbers };

// The start of what a file holds, printable, for a message about it.
std::string describeStart(FILE* file) {
    std::rewind(file);
    char start[41];
    size_t got = std::fread(start, 1, sizeof start - 1, file);
    std::string text;
    for (size_t i = 0; i < got; ++i) {
        unsigned char c = static_cast<unsigned char>(start[i]);
        text += std::isprint(c) ? static_cast<char>(c) : c == '\n' || c == '\r' ? ' ' : '?';
    }
    if (got == sizeof start - 1) text += "...";
    return text;
}

// Reads the two totals into *score and *bricks, left as they were unless the
// file holds two numbers (an empty file holds no totals yet, and is read as
// 0 0). `why` gets the system's error text or what the file holds instead.
TotalsRead readTotalsFile(const char* path, int* score, int* bricks, std::string* why) {
    FILE* file = openTextFile(path);
    if (!file) {
        if (errno == ENOENT) return TotalsMissing;
        if (errno == EINVAL || errno == ENXIO) {  // a folder, a pipe, a socket
            *why = "it is no plain file";
            return TotalsNotAFile;
        }
        *why = std::strerror(errno);
        return TotalsUnreadable;
    }
    long long first = 0, second = 0;
    int read = std::fscanf(file, "%lld %lld", &first, &second);
    TotalsRead result = TotalsOk;
    if (read == 2) {
        *score = totalInRange(first, path, "score total");
        *bricks = totalInRange(second, path, "bricks total");
    } else if (read == EOF && !std::ferror(file)) {
        *score = 0;
        *bricks = 0;
    } else if (std::ferror(file)) {
        *why = std::strerror(errno);
        result = TotalsUnreadable;
    } else {
        *why = "it holds \"" + describeStart(file) + "\"";
        result = TotalsNotNumbers;
    }
    std::fclose(file);
    return result;
}

std::string unusableText(const char* path, TotalsRead read, const std::string& why) {
    std::string text =
        std::string(path) + (read == TotalsUnreadable ? " cannot be read (" + why + ")"
                                                      : " does not hold two totals (" + why + ")");
    return text + ". It is left as it is; the totals of this run will not be saved.";
}

// The system's error for a failed replace, in a player's words first.
std::string describeSaveError(int error) {
    const char* plain = nullptr;
    switch (error) {
        case ENOSPC:
#ifdef EDQUOT
        case EDQUOT:
#endif
            plain = "there is no space left on the disk";
            break;
        case EROFS:
            plain = "the disk is read-only";
            break;
        case ENOTSUP:
            plain = "there is nowhere lasting to keep them";
            break;
        case EACCES:
        case EPERM:
            plain = "the game may not write in that folder";
            break;
        default:
            break;
    }
    std::string text = plain ? std::string(plain) + " (" : std::string("(");
    return text + describeFileError(error) + ")";
}

void saveFailed(const std::string& reason, bool quiet) {
    std::string text = "Could not save the totals to Scores.ini: " + reason + ".";
    if (quiet)
        std::fprintf(stderr, "Quorvex: %s\n", text.c_str());
    else
        showMessageBox("Error", text.c_str());
}
}  // namespace

void readTotals() {
    fileUnusable = false;
    int score = 0, bricks = 0;
    std::string why;
    TotalsRead read = readTotalsFile(TOTALS_FILE, &score, &bricks, &why);
    if (read == TotalsMissing) {
        showMessageBox("Error", "Not file Scores.ini");
        return;
    }
    if (read != TotalsOk) {
        fileUnusable = true;
        std::string text = unusableText(TOTALS_FILE, read, why);
        // Something that is no file at all (a folder, a pipe) keeps the box
        // the game has always shown; the reason goes to standard error.
        if (read == TotalsNotAFile)
            showMessageBoxWithDetail("Error", "Not file Scores.ini", text.c_str());
        else
            showMessageBox("Error", text.c_str());
        return;
    }
    gameState.totalScore = score;
    gameState.totalBricks = bricks;
}

bool totalsCanBeSaved() {
    return !fileUnusable;
}

bool writeTotals(bool quiet) {
    if (fileUnusable) return false;  // said at start-up, or at the save that found it
    if (quiet && gameState.runScore == 0 && gameState.runBricks == 0) return true;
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
    std::string why;
    TotalsRead read = readTotalsFile(target.c_str(), &score, &bricks, &why);
    if (read != TotalsOk && read != TotalsMissing) {
        unlockFile(&lock);
        fileUnusable = true;
        showMessageBox("Error", unusableText(TOTALS_FILE, read, why).c_str());
        return false;
    }
    score = addToTotal(score, gameState.runScore);
    bricks = addToTotal(bricks, gameState.runBricks);

    bool saved = false;
    std::string reason;
    if (!isFileWritable(target.c_str())) {
        reason = "the file is read-only";
    } else {
        char text[32];
        int length = std::snprintf(text, sizeof text, "%d %d", score, bricks);
        saved = replaceFileAtomically(target.c_str(), text, static_cast<size_t>(length));
        if (!saved) {
            int error = errno;
            reason = describeSaveError(error);
            // A failure no retry can mend (no lasting store at all) need
            // not keep the player from leaving once the box has said so.
            if (error == ENOTSUP && !quiet) fileUnusable = true;
        }
    }
    if (saved) {
        removeStaleTemporaries(target.c_str());
        gameState.totalScore = score;
        gameState.totalBricks = bricks;
        gameState.runScore = 0;
        gameState.runBricks = 0;
    }
    unlockFile(&lock);
    if (!saved) saveFailed(reason, quiet);
    return saved;
}
