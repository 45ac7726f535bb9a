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

namespace {
// What the game has to say before or instead of playing: a window program on
// Windows has no console of its own (a box stands in when nothing is there to
// print to).
void answer(const std::string& text, bool toError) {
#ifdef _WIN32
    if (!text.empty()) showCommandAnswer(text, toError);
#else
    std::fputs(text.c_str(), toError ? stderr : stdout);
#endif
}

#ifdef _WIN32
// The Windows game moves into its own folder at start: a file named from
// where the player started it must be named in full first.
std::string fullPath(const char* path) {
    char full[4096];
    if (path && _fullpath(full, path, sizeof full)) return full;
    return path ? path : "";
}
#endif

#ifdef __EMSCRIPTEN__
// A page has no terminal and nothing to return to: what became of a replay is
// said in its dialog as well.
void tellInPage(const char* opening, std::string text, const char* closing) {
    const std::string prefix = "quorvex: ";
    if (text.compare(0, prefix.size(), prefix) == 0) text.erase(0, prefix.size());
    while (!text.empty() && text.back() == '\n') text.pop_back();
    std::string said = opening + text + closing;
    showMessageBox("Replay", said.c_str());
}
#endif
}  // namespace

int main(int argc, char** argv) {
    std::string text;
    int code = answerCommandLine(argc, argv, &text);
    if (code != PLAY_THE_GAME) {
        answer(text, code != 0);
        return code;
    }
    const char* level = levelFileArgument(argc, argv);
    const char* shown = optionArgument(argc, argv, "--replay");
    const char* verified = optionArgument(argc, argv, "--verify-replay");
    const char* recorded = optionArgument(argc, argv, "--record");
#ifdef _WIN32
    std::string fullLevel = fullPath(level), fullShown = fullPath(shown),
                fullVerified = fullPath(verified), fullRecorded = fullPath(recorded);
    if (level) level = fullLevel.c_str();
    if (shown) shown = fullShown.c_str();
    if (verified) verified = fullVerified.c_str();
    if (recorded) recorded = fullRecorded.c_str();
    GameFolders folders = enterGameFolder();
    // Installed, the game reads what the player's folder lacks from the
    // program's: a replay's game files are found there too.
    if (!folders.player.empty()) readGameFilesAlsoFrom(folders.program);
#endif
    if (shown) {
        code = showReplay(shown, &text);
        answer(text, true);
#ifdef __EMSCRIPTEN__
        // Refused before anything started: the game plays as usual.
        if (code == 2) {
            tellInPage("This replay cannot be played:\n", text, "\nThe game starts as usual.");
            usePlayerLevel(level);
            return runGame();
        }
#endif
        return code;
    }
    if (verified) {
#ifdef __EMSCRIPTEN__
        // The page's GL calls need a context even when nothing is drawn: the
        // canvas's, made as the game makes it and hidden until it plays.
        readVideoSettings("Video.ini");
        if (initVideo())
            createGameWindow("Quorvex", gameState.screenWidth, gameState.screenHeight, nullptr);
#endif
        code = verifyReplay(verified, &text);
        answer(text, code != 0);
#ifdef __EMSCRIPTEN__
        std::fflush(stdout);
        if (code == 2) {
            tellInPage("This replay cannot be played:\n", text, "\nThe game starts as usual.");
            usePlayerLevel(level);
            return runGame();
        }
        // The verification has played the game in this program: the page
        // ends, and its "New game" starts afresh.
        tellInPage("", text, "");
        exitProcessNow();
#endif
        return code;
    }
    if (recorded && !startRecording(recorded, &text)) {
        answer(text, true);
        return 2;
    }
    usePlayerLevel(level);
    return runGame();
}
