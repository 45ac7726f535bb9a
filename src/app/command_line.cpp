#include "app/command_line.h"

namespace {
const char HELP[] =
    "Usage: quorvex [--help | --version]\n"
    "A brick-breaking arcade game. Steer the paddle with the mouse, launch the\n"
    "ball with the left button; Escape shows and hides the menu. The arrow keys\n"
    "or A and D steer too, Space launches, M turns the sound off and on; a\n"
    "gamepad's stick or D-pad steers, A is the left button, Start the Escape key.\n"
    "\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and the licence and exit\n"
    "\n"
    "The game runs in its game folder: it reads Video.ini, Setting.ini, the\n"
    "pictures, sounds and levels Setting.ini names (the first level is always\n"
    "Levels/Level_01.lvl), Scores.ini and Options.ini from the current folder, and\n"
    "writes Scores.ini there when the game is left with \"Exit\", and Options.ini\n"
    "(\"Sound off\" or \"Sound on\") when M is pressed. The installed quorvex\n"
    "command makes that folder at $XDG_DATA_HOME/quorvex (~/.local/share/quorvex)\n"
    "and runs the game in it.\n"
    "\n"
    "See quorvex(6) for the files and their formats.\n";

const char VERSION[] =
    "Quorvex " QUORVEX_VERSION
    "\n"
    "Copyright (c) Quorvex developers. MIT License: free to use, copy, change and\n"
    "share, with no warranty. The pictures and sounds are the game's own, under the\n"
    "same licence.\n";
}  // namespace

int answerCommandLine(int argc, const char* const* argv, std::string* text) {
    text->clear();
    if (argc <= 1) return PLAY_THE_GAME;
    std::string option = argv[1];
    if (argc == 2 && option == "--help") {
        *text = HELP;
        return 0;
    }
    if (argc == 2 && option == "--version") {
        *text = VERSION;
        return 0;
    }
    if (argc > 2)
        *text = "quorvex: too many arguments";
    else if (option[0] == '-')
        *text = "quorvex: unknown option '" + option + "'";
    else
        *text = "quorvex: unexpected argument '" + option + "'";
    *text += "\nTry 'quorvex --help'.\n";
    return 2;
}
