#include <cstdio>
#include <string>

#include "app/app.h"
#include "app/command_line.h"
#include "assets/manifest.h"

int main(int argc, char** argv) {
    std::string text;
    int code = answerCommandLine(argc, argv, &text);
    if (code == PLAY_THE_GAME) {
        usePlayerLevel(levelFileArgument(argc, argv));
        return runGame();
    }
    std::fputs(text.c_str(), code == 0 ? stdout : stderr);
    return code;
}
