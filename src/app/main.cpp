#include <cstdio>
#include <string>

#include "app/app.h"
#include "app/command_line.h"
#include "app/replay.h"
#include "app/verify_replay.h"
#include "assets/manifest.h"
#ifdef __EMSCRIPTEN__
#include "app/video_settings.h"
#include "core/game_state.h"
#include "platform/services.h"
#include "platform/window.h"
#endif
#ifdef _WIN32
#include <cstdlib>

#include "platform/win32/command_answer.h"
#include "platform/win32/game_folder.h"
#endif

#ifdef __EMSCRIPTEN__
namespace {
// A page has no terminal and nothing to return to: what became of a replay is
// said in its dialog as well.
void tellInPage(const char* opening, std::string text, const char* closing) {
    const std::string prefix = "quorvex: ";
    if (text.compare(0, prefix.size(), prefix) == 0) text.erase(0, prefix.size());
    while (!text.empty() && text.back() == '\n') text.pop_back();
    std::string said = opening + text + closing;
    showMessageBox("Replay", said.c_str());
}
}  // namespace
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
#ifdef __EMSCRIPTEN__
        // Refused before anything started: the game plays as usual.
        if (code == 2) {
            tellInPage("This replay cannot be played:\n", text, "\nThe game starts as usual.");
            return runGame();
        }
#endif
        return code;
    }
    if (const char* replay = optionArgument(argc, argv, "--verify-replay")) {
#ifdef __EMSCRIPTEN__
        // The page's GL calls need a context even when nothing is drawn: the
        // canvas's, made as the game makes it and hidden until it plays.
        readVideoSettings("Video.ini");
        if (initVideo())
            createGameWindow("Quorvex", gameState.screenWidth, gameState.screenHeight, nullptr);
#endif
        code = verifyReplay(replay, &text);
        std::fputs(text.c_str(), code == 0 ? stdout : stderr);
#ifdef __EMSCRIPTEN__
        std::fflush(stdout);
        if (code == 2) {
            tellInPage("This replay cannot be played:\n", text, "\nThe game starts as usual.");
            return runGame();
        }
        // The verification has played the game in this program: the page
        // ends, and its "New game" starts afresh.
        tellInPage("", text, "");
        exitProcessNow();
#endif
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
