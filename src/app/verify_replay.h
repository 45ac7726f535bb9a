#pragma once
// Playing a recorded run back without a window, checking it as it goes.

#include <string>

#include "app/replay.h"

// Plays FILE without a window or sound in a scratch copy of the game files of
// the current folder, as fast as it goes, checking every checkpoint. The text
// to print and the exit code: 0 when every checkpoint agrees ("replay ok: N
// frames, state HASH"), 1 naming the first frame whose state differs, 2 when
// the file cannot be read, is damaged, of another version, or was recorded
// against other game files.
int verifyReplay(const char* path, std::string* text);
// The play itself, in the current folder once the start-up has run: the same
// outcome as verifyReplay's. Frames with no checkpoint after them are played
// too, and the state then is what the line names.
int playReplayFrames(const Replay& replay, std::string* text);
// The start-up of a played replay, in the current folder: the game's own,
// seeded from the replay, without sound or pointer.
void startReplayWithoutWindow(const Replay& replay);
// Shows the run of FILE in the window, with its sound, in a scratch copy of the
// game files: the pointer, the keys and the button are the file's until its
// frames run out or Escape hands the game to the player. The exit code of the
// game, or 2 (with the message) for a file verifyReplay would refuse.
int showReplay(const char* path, std::string* text);
