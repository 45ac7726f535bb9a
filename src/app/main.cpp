#include <cstdio>
#include <string>

#include "app/app.h"
#include "app/command_line.h"
#include "app/replay.h"
#include "app/verify_replay.h"
#include "assets/manifest.h"
#ifdef _WIN32
#include <cstdlib>

#include "platform/win32/command_answer.h"
#include "platform/win32/game_folder.h"
#endif

int main(int argc, char** argv) {
    std::string text;
    int code = answerCommandLine(argc, argv, &text);
#ifdef _WIN32
    if (code == PLAY_THE_GAME) {
        // The game moves into its own folder: a level file named from where
        // the player started it must be named in full first.
        const char* level = levelFileArgument(argc, argv);
        char full[4096];
        if (level && _fullpath(full, level, sizeof full)) level = full;
        usePlayerLevel(level);
        enterGameFolder();
        return runGame();
    }
    showCommandAnswer(text, code != 0);
#else
    if (const char* replay = optionArgument(argc, argv, "--replay")) {
        code = showReplay(replay, &text);
        std::fputs(text.c_str(), stderr);
        return code;
    }
    if (const char* replay = optionArgument(argc, argv, "--verify-replay")) {
        code = verifyReplay(replay, &text);
        std::fputs(text.c_str(), code == 0 ? stdout : stderr);
        return code;
    }
    if (const char* record = optionArgument(argc, argv, "--record")) {
        if (!startRecording(record, &text)) {
            std::fputs(text.c_str(), stderr);
            return 2;
        }
    }
    if (code == PLAY_THE_GAME) {
        usePlayerLevel(levelFileArgument(argc, argv));
        return runGame();
    }
    std::fputs(text.c_str(), code == 0 ? stdout : stderr);
#endif
    return code;
}
