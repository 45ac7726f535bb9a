/*
 * Writes a run of the game as lines of text, reads such a file back, and feeds it to the game in
 * place of live input. While recording, messages and the cursor reading gather until recordFrame
 * puts them into one line; startUpSeed has to write the header before the first frame. While
 * showing, nextShownFrame hands out the stored frames and the cursor function returns their
 * positions. Recording and showing both swap frameCursorSource, and hashes of the game state tell
 * whether a run came out as recorded. All of this state is file-wide, so one run at a time can be
 * recorded or shown.
 */
#include "app/replay.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/game_state.h"
#include "game/frame.h"
#include "game/state_hash.h"
#include "platform/clock.h"
#include "platform/cursor.h"
#include "platform/files.h"
#include "render/texture.h"

namespace fs = std::filesystem;

namespace {
const char MAGIC[] = "quorvex-replay";
// The folders whose files the game reads besides the two settings files.
const char* const CONTENT_FOLDERS[] = {"Levels", "Textures", "Sounds"};
// Only these two settings files enter the digest; the score totals have a header line of their
// own.
const char* const SETTINGS_FILES[] = {"Setting.ini", "Video.ini"};

// ---- Writing -----------------------------------------------------------------

FILE* out;
// The cursor source that was in force before recording began: recordingCursor asks it, and
// finishRecording puts it back.
void (*realCursor)(int*, int*) = getCursorPosition;
// The tokens of the messages since the last frame line, each with a space before it, so they can
// be appended straight after the cursor's numbers.
std::string pendingMessages;
// The latest reading the game took. A frame that does not ask for the cursor is written with the
// reading before it.
int frameCursorX, frameCursorY;
long framesRecorded;
// The state after the latest frame, kept for the end line, which may be written as the process
// exits.
uint64_t lastFrameHash;
bool verifying;

// Stands between the game and the real cursor and notes exactly what the game was told, so the
// replay can give the same answer.
void recordingCursor(int* x, int* y) {
    realCursor(x, y);
    frameCursorX = *x;
    frameCursorY = *y;
}

// A line at a time, flushed, so a crash keeps every frame played until then.
void writeLine(const std::string& line) {
    if (!out) return;
    std::fputs(line.c_str(), out);
    std::fflush(out);
}

// Sixteen digits with leading zeros and a terminator make 17 characters: 255 becomes
// 00000000000000ff. The reader accepts a hash in this form alone.
std::string hex(uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// A key press of code 32 becomes "kd32". A creation message is written as "o", which windowProc
// passes over on replay, so start-up cannot run a second time. A new token needs its counterpart
// in parseMessage.
std::string messageToken(const Message& m) {
    switch (m.kind) {
        case MsgKeyDown:
            return "kd" + std::to_string(static_cast<int>(m.key));
        case MsgKeyUp:
            return "ku" + std::to_string(static_cast<int>(m.key));
        case MsgLeftButtonDown:
            return "bd";
        case MsgLeftButtonUp:
            return "bu";
        case MsgFocusLost:
            return "fl";
        case MsgSaveRun:
            return "sr";
        case MsgResized:
            return "rs";
        case MsgDestroy:
            return "x";
        case MsgQuit:
            return "q";
        case MsgCreate:
        case MsgOther:
            break;
    }
    return "o";
}

// ---- Reading -----------------------------------------------------------------

bool parseMessage(std::string_view token, Message* m) {
    *m = Message{MsgOther, KeyNone};
    // Has to match the tokens messageToken writes, apart from the two key forms, which carry a
    // number and are read below.
    static const struct {
        const char* token;
        MessageKind kind;
    } plain[] = {{"bd", MsgLeftButtonDown},
                 {"bu", MsgLeftButtonUp},
                 {"fl", MsgFocusLost},
                 {"sr", MsgSaveRun},
                 {"rs", MsgResized},
                 {"x", MsgDestroy},
                 {"q", MsgQuit},
                 {"o", MsgOther}};
    for (const auto& p : plain) {
        if (token == p.token) {
            m->kind = p.kind;
            return true;
        }
    }
    // Three characters is the least: two letters and one digit.
    if (token.size() < 3 || (token.substr(0, 2) != "kd" && token.substr(0, 2) != "ku"))
        return false;
    unsigned key = 0;
    std::string_view digits = token.substr(2);
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), key);
    // The end test refuses leftovers as in "kd12x". The limit of 255 matters because key codes
    // index tables of 256 entries.
    if (ec != std::errc() || end != digits.data() + digits.size() || key > 255) return false;
    m->kind = token[1] == 'd' ? MsgKeyDown : MsgKeyUp;
    m->key = static_cast<Key>(key);
    return true;
}

// The words of a line, split at single spaces.
std::vector<std::string_view> words(std::string_view line) {
    // The result holds at least one word, even for an empty line, so callers may read the first
    // without a check. Two spaces in a row give an empty word between them, which no number or
    // message accepts.
    std::vector<std::string_view> result;
    size_t start = 0;
    // For "f 16" the start goes from 0 to 2 to 5, past the size of 4. With <= a space at the very
    // end still yields its empty word, so the line is refused and not quietly trimmed.
    while (start <= line.size()) {
        size_t space = line.find(' ', start);
        if (space == std::string_view::npos) space = line.size();
        result.push_back(line.substr(start, space - start));
        start = space + 1;
    }
    return result;
}

// Plain decimal digits (a minus sign where allowed), within [low, high].
bool number(std::string_view word, long long low, long long high, long long* value) {
    if (word.empty() || word[0] == '+') return false;
    // Without this "-0" would be read as 0 and pass the range check.
    if (word[0] == '-' && low >= 0) return false;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), *value);
    // A number out of range has already been stored in value by now, so callers must go by the
    // result.
    return ec == std::errc() && end == word.data() + word.size() && *value >= low && *value <= high;
}

bool hash(std::string_view word, uint64_t* value) {
    if (word.size() != 16) return false;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), *value, 16);
    // Capital digits, which from_chars would take, are refused: each hash has a single spelling,
    // the one hex writes.
    return ec == std::errc() && end == word.data() + word.size() &&
           std::all_of(word.begin(), word.end(), [](char c) { return c < 'A' || c > 'F'; });
}

bool fail(std::string* error, long line, const std::string& why) {
    *error = line > 0 ? "line " + std::to_string(line) + ": " + why : why;
    return false;
}

// ---- Files ---------------------------------------------------------------------

fs::path alsoFrom;

// Appends names relative to the folder, so the same file in two places gets the same name.
// Settings files or folders that do not exist are passed over.
void listGameFiles(const fs::path& folder, std::vector<fs::path>* files) {
    for (const char* name : SETTINGS_FILES) {
        std::error_code ec;
        if (fs::is_regular_file(folder / name, ec)) files->emplace_back(name);
    }
    for (const char* sub : CONTENT_FOLDERS) {
        std::error_code ec;
        if (!fs::is_directory(folder / sub, ec)) continue;
        // The error_code forms do not throw on a file system error; a failure ends the walk of
        // this folder, and what was found until then stays in the list.
        for (auto it = fs::recursive_directory_iterator(folder / sub, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            std::error_code kind;
            if (it->is_regular_file(kind)) files->push_back(fs::relative(it->path(), folder, kind));
        }
    }
}

// A name as the game names it: Windows' names know no case.
std::string nameKey(const fs::path& name) {
    // The generic form uses forward slashes on every system, so names compare alike.
    std::string key = name.generic_string();
#ifdef _WIN32
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char may hold.
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
#endif
    return key;
}

// Merges the two places into one list with each name once. With Levels/A.lvl in the folder and
// levels/a.lvl in the other place, Windows keeps the first, in its own spelling; elsewhere they
// are two files.
std::vector<fs::path> gameFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    listGameFiles(folder, &files);
    // The folder's own file comes first and hides the other place's one.
    if (!alsoFrom.empty()) listGameFiles(alsoFrom, &files);
    // Has to be stable: entries of equal key keep their order, the folder's own first, and unique
    // then keeps the first of each run.
    std::stable_sort(files.begin(), files.end(),
                     [](const fs::path& a, const fs::path& b) { return nameKey(a) < nameKey(b); });
    files.erase(
        std::unique(files.begin(), files.end(),
                    [](const fs::path& a, const fs::path& b) { return nameKey(a) == nameKey(b); }),
        files.end());
    // The digest takes them in the order of their bytes, on every system.
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        // The order above ignored case on Windows; by bytes "B" comes before "a". The digest
        // depends on the order, so both systems need the same one.
        return a.generic_string() < b.generic_string();
    });
    return files;
}

// On a read error the text may hold the part read until then; it counts only when the result is
// true.
bool readWhole(const char* path, std::string* text) {
    FILE* file = openRegularFile(path);
    if (!file) return false;
    char buffer[65536];
    size_t n;
    text->clear();
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text->append(buffer, n);
    // Asked before fclose, after which the stream may no longer be used.
    bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

// A flag of its own, since 0 is a valid seed and could not stand for "none".
bool replayedSeedSet;
uint32_t replayedSeed;
}  // namespace

// Goes through the text once: the version line, four header lines in fixed order, then frames and
// checkpoints up to an optional end line. On failure the replay is left partly filled and must not
// be used.
bool parseReplay(std::string_view text, Replay* replay, std::string* error) {
    *replay = Replay{};
    // After this every line is known to end in a newline, so the search in the loop finds one each
    // time.
    if (!text.empty() && text.back() != '\n') {
        return fail(error, 0, "the last line is cut short (the file is damaged)");
    }
    long lineNumber = 0;
    size_t at = 0;
    int headerSeen = 0;  // the version line and the four that follow it
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        // Lines that end in CR LF are accepted too.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::vector<std::string_view> w = words(line);
        long long a = 0, b = 0;
        if (lineNumber == 1) {
            if (w[0] != MAGIC || w.size() != 2)
                return fail(error, 0, "this is not a Quorvex replay");
            if (!number(w[1], 0, 1000000, &a)) return fail(error, 1, "the version is not a number");
            if (a != REPLAY_VERSION) {
                return fail(error, 0,
                            "the replay is of version " + std::string(w[1]) +
                                "; this game plays version " + std::to_string(REPLAY_VERSION));
            }
            headerSeen = 1;
            continue;
        }
        // Even an empty line after the end line is refused.
        if (replay->finished) return fail(error, lineNumber, "there is more after the end line");
        if (headerSeen < 5) {
            static const char* const names[] = {"seed", "video", "files", "totals"};
            // headerSeen runs from 1 to 4 here, so the version line's count of 1 picks "seed" and
            // 4 picks "totals".
            const char* want = names[headerSeen - 1];
            if (w[0] != want)
                return fail(error, lineNumber, std::string("a '") + want + "' line is expected");
            bool ok = false;
            if (headerSeen == 1) {
                ok = w.size() == 2 && number(w[1], 0, UINT32_MAX, &a);
                replay->seed = static_cast<uint32_t>(a);
            } else if (headerSeen == 2) {
                ok = w.size() == 3 && number(w[1], 1, 65535, &a) && number(w[2], 1, 65535, &b);
                replay->width = static_cast<uint32_t>(a);
                replay->height = static_cast<uint32_t>(b);
            } else if (headerSeen == 3) {
                ok = w.size() == 2 && hash(w[1], &replay->filesDigest);
            } else {
                ok = w.size() == 3 && number(w[1], 0, MAX_TOTAL, &a) &&
                     number(w[2], 0, MAX_TOTAL, &b);
                replay->totalScore = static_cast<int>(a);
                replay->totalBricks = static_cast<int>(b);
            }
            if (!ok)
                return fail(error, lineNumber, std::string("the '") + want + "' line is damaged");
            ++headerSeen;
            continue;
        }
        // The frames before this line; a checkpoint or an end line has to name exactly this
        // number.
        long played = static_cast<long>(replay->frames.size());
        if (w[0] == "f") {
            long long step = 0;
            // The line "f 16 400 300 kd32" is a step of 16 ms with the cursor at 400, 300 and one
            // key press. The four leading words are required, messages may be missing.
            if (w.size() < 4 || !number(w[1], 0, UINT32_MAX, &step) ||
                !number(w[2], INT32_MIN, INT32_MAX, &a) ||
                !number(w[3], INT32_MIN, INT32_MAX, &b)) {
                return fail(error, lineNumber, "the frame line is damaged");
            }
            ReplayFrame frame{
                static_cast<uint32_t>(step), static_cast<int>(a), static_cast<int>(b), {}};
            for (size_t i = 4; i < w.size(); ++i) {
                Message m;
                if (!parseMessage(w[i], &m)) {
                    return fail(error, lineNumber, "unknown message '" + std::string(w[i]) + "'");
                }
                frame.messages.push_back(m);
            }
            replay->frames.push_back(std::move(frame));
        } else if (w[0] == "c") {
            uint64_t h = 0;
            if (w.size() != 3 || !number(w[1], 1, LONG_MAX, &a) || !hash(w[2], &h)) {
                return fail(error, lineNumber, "the checkpoint line is damaged");
            }
            long last = replay->checkpoints.empty() ? 0 : replay->checkpoints.back().frame;
            // A repeated checkpoint line would pass the first two tests, so the third demands a
            // later frame than the last one. checkShownFrame and formatReplay walk the list once
            // and rely on this rising order.
            if (a != played || a % REPLAY_CHECKPOINT_FRAMES != 0 || a <= last) {
                return fail(error, lineNumber,
                            "a checkpoint of frame " + std::string(w[1]) + " after " +
                                std::to_string(played) + " frames");
            }
            replay->checkpoints.push_back({static_cast<long>(a), h});
        } else if (w[0] == "end") {
            if (w.size() != 3 || !number(w[1], 0, LONG_MAX, &a) || !hash(w[2], &replay->endHash)) {
                return fail(error, lineNumber, "the end line is damaged");
            }
            // Catches frame lines lost from the middle of the file.
            if (a != played) {
                return fail(error, lineNumber,
                            "the end line counts " + std::string(w[1]) +
                                " frames, the file holds " + std::to_string(played));
            }
            replay->finished = true;
        } else {
            return fail(error, lineNumber, "unknown line '" + std::string(w[0]) + "'");
        }
    }
    if (headerSeen < 5)
        return fail(error, 0, text.empty() ? "the file is empty" : "the header is incomplete");
    // A missing end line is no error: finished stays false, which is what a recording cut off by a
    // crash looks like.
    return true;
}

uint64_t gameFilesDigest(const std::string& folder) {
    // FNV-1a over each file's name, length and bytes.
    uint64_t h = 0xcbf29ce484222325ull;
    auto feed = [&h](const void* data, size_t size) {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            h ^= p[i];
            // The product wraps at 64 bits, which is part of the hash.
            h *= 0x100000001b3ull;
        }
    };
    for (const fs::path& rel : gameFiles(folder)) {
        std::string name = rel.generic_string();
        std::string contents;
        // A file that cannot be read still enters the digest, with a fixed marker in place of its
        // bytes, so it is not the same as a file that is absent.
        if (!readWhole(gameFileSource(folder, rel).string().c_str(), &contents))
            contents = "\x01unread";
        // The lengths mark where the name ends and the bytes begin; without them the name "ab"
        // with "c" and the name "a" with "bc" would feed the same bytes.
        uint64_t sizes[2] = {name.size(), contents.size()};
        feed(sizes, sizeof sizes);
        feed(name.data(), name.size());
        feed(contents.data(), contents.size());
    }
    return h;
}

// Opens the file, emptying one that exists, and begins listening to the cursor. The header is not
// written yet, because the seed and the totals become known during start-up. Binary mode keeps the
// line ends the same on every system.
bool startRecording(const char* path, std::string* error) {
    out = std::fopen(path, "wb");
    if (!out) {
        *error = std::string("quorvex: cannot write the replay ") + path + ": " +
                 std::strerror(errno) + "\n";
        return false;
    }
    framesRecorded = 0;
    pendingMessages.clear();
    realCursor = frameCursorSource;
    frameCursorSource = recordingCursor;
    // A static initializer runs once, so the exit handler is registered a single time however
    // often recording starts. It closes the recording when the process ends through exit.
    static bool finishedAtExit = std::atexit(finishRecording) == 0;
    (void)finishedAtExit;
    return true;
}

bool recordingReplay() {
    return out != nullptr;
}

namespace {
// Borrowed, not copied: the caller's Replay has to stay alive and unchanged until showing stops.
const Replay* shown;
// The index of the next frame, and so also the number of frames handed out.
size_t shownNext;
const ReplayFrame* shownFrame;
size_t shownCheckpoint;
// Set at the first difference, after which checking ends: later frames would only differ again.
bool shownDiffered;

void say(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

void shownCursor(int* x, int* y) {
    *x = shownFrame ? shownFrame->cursorX : 0;
    *y = shownFrame ? shownFrame->cursorY : 0;
}
}  // namespace

// Has to be called before start-up, since startUpSeed takes the replay's seed from here.
void beginShowingReplay(const Replay& replay) {
    shown = &replay;
    shownNext = 0;
    shownFrame = nullptr;
    shownCheckpoint = 0;
    shownDiffered = false;
    replayedSeedSet = true;
    replayedSeed = replay.seed;
    frameCursorSource = shownCursor;
}

bool showingReplay() {
    return shown != nullptr;
}

void stopShowingReplay() {
    if (!shown) return;
    shown = nullptr;
    shownFrame = nullptr;
    frameCursorSource = getCursorPosition;
}

const ReplayFrame* nextShownFrame() {
    if (!shown) return nullptr;
    // The stop comes on the call after the last frame, so that frame is still played and checked
    // with the replay's cursor. The null returned makes the same pass of the loop go on with the
    // live clock.
    if (shownNext >= shown->frames.size()) {
        stopShowingReplay();
        return nullptr;
    }
    shownFrame = &shown->frames[shownNext++];
    return shownFrame;
}

// True lets a message through to the game. The player's keys, clicks and loss of focus are held
// back, as the replay brings its own; messages of the window itself, such as a resize or its
// closing, still pass.
bool passMessageDuringReplay(const Message& message) {
    if (!shown) return true;
    switch (message.kind) {
        case MsgKeyDown:
            // Escape hands the game back to the player, and opens the menu.
            if (message.key != KeyEscape) return false;
            say("replay stopped by Escape after " + std::to_string(shownNext) +
                " frames: the game is yours\n");
            // Stops before the message is passed on, so the game handles Escape with the live
            // cursor already back.
            stopShowingReplay();
            return true;
        case MsgKeyUp:
        case MsgLeftButtonDown:
        case MsgLeftButtonUp:
        // Let through, it would open the menu at a moment the recording knows nothing of.
        case MsgFocusLost:
            return false;
        default:
            return true;
    }
}

// runLoopPass calls it right after recordFrame, thus at the same point of a frame where the
// recording took its hashes.
void checkShownFrame() {
    if (!shown || shownDiffered) return;
    // nextShownFrame has already stepped past the current frame, so the index is the count of
    // frames played, which is how checkpoints are numbered.
    long played = static_cast<long>(shownNext);
    const std::vector<ReplayCheckpoint>& checkpoints = shown->checkpoints;
    if (shownCheckpoint < checkpoints.size() && checkpoints[shownCheckpoint].frame == played) {
        uint64_t now = gameStateHash();
        if (now != checkpoints[shownCheckpoint].hash) {
            shownDiffered = true;
            say(checkpointDiffers(played, now, checkpoints[shownCheckpoint].hash));
            return;
        }
        ++shownCheckpoint;
    }
    // Reached with the last frame still shown, so the verdict comes once; the next call of
    // nextShownFrame ends the showing.
    if (shownNext == shown->frames.size()) {
        std::string text;
        replayEnd(*shown, played, gameStateHash(), &text);
        say(text);
    }
}

std::string checkpointDiffers(long frame, uint64_t now, uint64_t recorded) {
    return "replay differs at frame " + std::to_string(frame) + ": state " + hex(now) +
           ", recorded " + hex(recorded) + "\n";
}

// Gives the exit code along with the text: 0 for a match, 1 for a difference. Without an end line
// there is no hash to compare, so an unfinished recording passes here and the text says so.
int replayEnd(const Replay& replay, long played, uint64_t final, std::string* text) {
    if (replay.finished && final != replay.endHash) {
        *text = "replay differs at its end, frame " + std::to_string(played) + ": state " +
                hex(final) + ", recorded " + hex(replay.endHash) + "\n";
        return 1;
    }
    *text = "replay ok: " + std::to_string(played) + " frames, state " + hex(final) + "\n";
    if (!replay.finished) *text += "(the recording has no end line: the run did not finish)\n";
    return 0;
}

bool playingReplay() {
    return verifying;
}

void endPlayingReplay() {
    verifying = false;
    replayedSeedSet = false;
    renderContextPresent = true;
}

// Makes startUp skip the sound and the system cursor and use this seed. endPlayingReplay undoes
// all of it, so the two calls belong together.
void beginPlayingReplay(uint32_t seed) {
    verifying = true;
    replayedSeedSet = true;
    replayedSeed = seed;
    renderContextPresent = false;
}

// While recording this also writes the header, so it must run after the screen size and the totals
// are set; startUp calls it after readTotals. A replayed seed returns at once and writes nothing.
uint32_t startUpSeed() {
    if (replayedSeedSet) return replayedSeed;
    uint32_t seed = tickCount();
    if (out) {
        writeLine(std::string(MAGIC) + " " + std::to_string(REPLAY_VERSION) + "\nseed " +
                  std::to_string(seed) + "\nvideo " + std::to_string(gameState.screenWidth) + " " +
                  std::to_string(gameState.screenHeight) + "\nfiles " + hex(gameFilesDigest(".")) +
                  "\ntotals " + std::to_string(gameState.totalScore) + " " +
                  std::to_string(gameState.totalBricks) + "\n");
        // Gives the end line a valid hash when the run ends before its first frame.
        lastFrameHash = gameStateHash();
    }
    return seed;
}

// Messages are kept back until the frame that follows them, so a replay handles them before that
// frame, as the live game did.
void recordMessage(const Message& message) {
    if (!out) return;
    pendingMessages += ' ';
    pendingMessages += messageToken(message);
}

void recordFrame(uint32_t stepMs) {
    if (!out) return;
    ++framesRecorded;
    // Taken at every frame, though checkpoints are written more rarely, because the run may end
    // after this one.
    lastFrameHash = gameStateHash();
    std::string line = "f " + std::to_string(stepMs) + " " + std::to_string(frameCursorX) + " " +
                       std::to_string(frameCursorY) + pendingMessages + "\n";
    if (framesRecorded % REPLAY_CHECKPOINT_FRAMES == 0) {
        line += "c " + std::to_string(framesRecorded) + " " + hex(lastFrameHash) + "\n";
    }
    pendingMessages.clear();
    // A frame and its checkpoint go out in one write, so the flush covers both.
    writeLine(line);
}

// May be called again, as the exit handler does after a normal end: with no file open it returns
// at once. Messages that came after the last frame are not written.
void finishRecording() {
    if (!out) return;
    writeLine("end " + std::to_string(framesRecorded) + " " + hex(lastFrameHash) + "\n");
    std::fclose(out);
    out = nullptr;
    frameCursorSource = realCursor;
}

// The inverse of parseReplay, line for line; the checkpoints must be in rising order of frames.
std::string formatReplay(const Replay& replay) {
    std::string text = std::string(MAGIC) + " " + std::to_string(REPLAY_VERSION) + "\nseed " +
                       std::to_string(replay.seed) + "\nvideo " + std::to_string(replay.width) +
                       " " + std::to_string(replay.height) + "\nfiles " + hex(replay.filesDigest) +
                       "\ntotals " + std::to_string(replay.totalScore) + " " +
                       std::to_string(replay.totalBricks) + "\n";
    size_t next = 0;
    for (size_t i = 0; i < replay.frames.size(); ++i) {
        const ReplayFrame& f = replay.frames[i];
        text += "f " + std::to_string(f.stepMs) + " " + std::to_string(f.cursorX) + " " +
                std::to_string(f.cursorY);
        for (const Message& m : f.messages) text += " " + messageToken(m);
        text += "\n";
        // Frames count from 1 and the index from 0, hence i + 1. The position moves on only at a
        // match, so a checkpoint that fits no frame would hold back those after it.
        if (next < replay.checkpoints.size() &&
            replay.checkpoints[next].frame == static_cast<long>(i + 1)) {
            text += "c " + std::to_string(i + 1) + " " + hex(replay.checkpoints[next].hash) + "\n";
            ++next;
        }
    }
    if (replay.finished) {
        text += "end " + std::to_string(replay.frames.size()) + " " + hex(replay.endHash) + "\n";
    }
    return text;
}

bool readReplayFile(const char* path, std::string* text) {
    return readWhole(path, text);
}

std::vector<std::filesystem::path> gameFileNames(const std::string& folder) {
    return gameFiles(folder);
}

void readGameFilesAlsoFrom(const std::filesystem::path& folder) {
    // An empty path means there is no second place. It has to be set before the digest is taken,
    // which covers the files of both.
    alsoFrom = folder;
}

std::filesystem::path gameFileSource(const std::string& folder, const std::filesystem::path& name) {
    std::error_code ec;
    fs::path own = fs::path(folder) / name;
    // A failed check counts as "not there" and leads to the other place. When neither has the
    // file, the path returned names the second place, and opening it fails.
    if (alsoFrom.empty() || fs::exists(own, ec)) return own;
    return alsoFrom / name;
}

std::string hashText(uint64_t value) {
    return hex(value);
}
