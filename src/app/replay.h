#pragma once
// Recording a run and playing it back. A replay holds everything the game takes
// from outside: the random seed, the video size, a digest of the game files it
// reads, the totals it started from, and for every frame the clock step, the
// pointer and the messages the window procedure saw before it. docs/replays.md
// describes the file.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/input.h"

constexpr int REPLAY_VERSION = 1;
// A checkpoint, the state's hash, is written after every this many frames.
constexpr int REPLAY_CHECKPOINT_FRAMES = 60;

struct ReplayFrame {
    uint32_t stepMs;  // the frame clock's reading less the previous frame's
    int cursorX, cursorY;
    std::vector<Message> messages;  // dispatched before the frame, in order
};

struct ReplayCheckpoint {
    long frame;  // frames played when it was taken
    uint64_t hash;
};

struct Replay {
    uint32_t seed = 0;
    uint32_t width = 0, height = 0;
    uint64_t filesDigest = 0;
    int totalScore = 0, totalBricks = 0;
    std::vector<ReplayFrame> frames;
    std::vector<ReplayCheckpoint> checkpoints;
    bool finished = false;  // the run ended normally: an end line with its hash
    uint64_t endHash = 0;
};

// Reads a replay's text. False with the reason (naming the line) when it is no
// replay, of another version, or damaged anywhere.
bool parseReplay(std::string_view text, Replay* replay, std::string* error);
// The text of a replay, as the recorder writes it.
std::string formatReplay(const Replay& replay);

// A digest of the files of the game folder the game reads: Setting.ini,
// Video.ini and everything under Levels, Textures and Sounds, in name order.
// The player's own files that play changes (Scores.ini, Options.ini) are not
// in it: the totals a run starts from are in the replay itself.
uint64_t gameFilesDigest(const std::string& folder);

// Recording: opens FILE for the run about to start (false with the reason).
// The header goes out at the start-up, when the seed is drawn.
bool startRecording(const char* path, std::string* error);
bool recordingReplay();
// The seed of the start-up: the platform's tick count, written into the
// recording; the recorded one while a replay is played.
uint32_t startUpSeed();
// Every message the loop hands the window procedure, before it does.
void recordMessage(const Message& message);
// After each frame of the loop, its clock step: one line, flushed, and a
// checkpoint when one is due.
void recordFrame(uint32_t stepMs);
// The end line and the file closed. Safe to call more than once.
void finishRecording();

// While a replay is played the start-up leaves out the sound device and the
// pointer, which a replay does without.
bool playingReplay();
// From now on the start-up takes this seed, and there is no render context.
void beginPlayingReplay(uint32_t seed);
void endPlayingReplay();

// Showing a replay in the window: from the start-up on, the seed, each
// frame's messages, clock step and pointer come from `replay` (which must
// outlive the showing), until its frames run out or Escape stops it.
void beginShowingReplay(const Replay& replay);
bool showingReplay();
void stopShowingReplay();
// Before each frame: the recorded one to play, or NULL when none is left (the
// showing then stops, and the real pointer counts again).
const ReplayFrame* nextShownFrame();
// Whether a message from the window system reaches the game while a replay is
// shown: the player's keys, button and focus do not, but Escape stops it.
bool passMessageDuringReplay(const Message& message);
// After each shown frame: its checkpoint is checked, and after the last one
// the verdict goes to standard output as --verify-replay words it (the first
// differing frame is named once, and the showing goes on).
void checkShownFrame();

// The words of a verdict: a checkpoint that differs, and the end of a played
// replay (0 when it plays as recorded, 1 when its end line differs).
std::string checkpointDiffers(long frame, uint64_t now, uint64_t recorded);
int replayEnd(const Replay& replay, long played, uint64_t final, std::string* text);

// Where the game reads the game files its folder lacks (the installed
// Windows game's program folder): they count as the folder's own. Empty, the
// default, when there is no such place.
void readGameFilesAlsoFrom(const std::filesystem::path& folder);

// What the player of a replay shares with the recorder.
bool readReplayFile(const char* path, std::string* text);
std::vector<std::filesystem::path> gameFileNames(const std::string& folder);
// Where the game file `name` of gameFileNames(folder) is read from.
std::filesystem::path gameFileSource(const std::string& folder, const std::filesystem::path& name);
std::string hashText(uint64_t value);
