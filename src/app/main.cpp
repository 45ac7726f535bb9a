#include <cstdio>
#include <string>

#include "app/app.h"
#include "app/command_line.h"
#ifdef _WIN32
#include "platform/win32/command_answer.h"
#include "platform/win32/game_folder.h"
#endif

int main(int argc, char** argv) {
    std::string text;
    int code = answerCommandLine(argc, argv, &text);
#ifdef _WIN32
    if (code == PLAY_THE_GAME) {
        enterGameFolder();
        return runGame();
    }
    showCommandAnswer(text, code != 0);
#else
    if (code == PLAY_THE_GAME) return runGame();
    std::fputs(text.c_str(), code == 0 ? stdout : stderr);
#endif
    return code;
}
