#pragma once
// The options the game answers without opening a window, the level file to
// play first, and the replay to record or verify.

#include <string>

constexpr int PLAY_THE_GAME = -1;

// PLAY_THE_GAME when there is nothing to answer; otherwise the exit code, with
// the text to print (for standard output when the code is 0, else for
// standard error).
int answerCommandLine(int argc, const char* const* argv, std::string* text);
// The FILE of "--level FILE", or NULL.
const char* levelFileArgument(int argc, const char* const* argv);
// The FILE of "OPTION FILE" (--record, --verify-replay), or NULL.
const char* optionArgument(int argc, const char* const* argv, const char* option);
