/*
 * Settles the command line before the game starts: it either produces a text and an exit code at
 * once or lets the game go on, and the two lookup functions then hand out the file that an option
 * names. They check just the argument count and the option's name, so answerCommandLine has to run
 * first: it is what turns away an empty file name. The help text is joined at compile time from
 * string literals, with one part chosen by platform.
 */
#include "app/command_line.h"

namespace {
#ifdef _WIN32
// A macro and not a constant, because the compiler joins only adjacent literals into one string.
// The blank line before it comes from HELP, so the text starts directly with its first words.
#define GAME_FOLDER_HELP                                                             \
    "The game reads Video.ini, Setting.ini, the pictures, sounds and levels\n"       \
    "Setting.ini names (the first level is always Levels\\Level_01.lvl),\n"          \
    "Scores.ini and Options.ini, and writes Scores.ini at every finished level,\n"   \
    "at the game over and when the game ends, and Options.ini (\"Sound off\" or\n"   \
    "\"Sound on\") when M is pressed. Unpacked from the ZIP into a folder you can\n" \
    "write to, the game plays in the folder of quorvex.exe. Installed, or where\n"   \
    "that folder cannot be written (Program Files, a read-only medium),\n"           \
    "Video.ini, Scores.ini and Options.ini are your own in\n"                        \
    "%LOCALAPPDATA%\\Quorvex, copied from the program's the first time, and the\n"   \
    "rest is read from the program's folder; a picture, sound or level of yours\n"   \
    "under the same name in your folder is used instead.\n"                          \
    "\n"                                                                             \
    "See README.txt beside quorvex.exe for the files and their formats.\n"
#else
// Bears the same name as the Windows text, so HELP needs no platform condition of its own.
#define GAME_FOLDER_HELP                                                              \
    "The game runs in its game folder: it reads Video.ini, Setting.ini, the\n"        \
    "pictures, sounds and levels Setting.ini names (the first level is always\n"      \
    "Levels/Level_01.lvl), Scores.ini and Options.ini from the current folder, and\n" \
    "writes Scores.ini there at every finished level, at the game over and when\n"    \
    "the game ends, and Options.ini (\"Sound off\" or \"Sound on\") when M is\n"      \
    "pressed. The installed quorvex command makes that folder at\n"                   \
    "$XDG_DATA_HOME/quorvex (~/.local/share/quorvex) and runs the game in it.\n"      \
    "\n"                                                                              \
    "See quorvex(6) for the files and their formats.\n"
#endif

// Ends in a single newline, so the description in HELP follows without a gap.
#define USAGE                                                               \
    "Usage: quorvex [--help | --version | --level FILE | --record FILE |\n" \
    "               --replay FILE | --verify-replay FILE]\n"
#define REPLAY_OPTIONS_HELP                                                         \
    "  --record FILE\n"                                                             \
    "             play as usual and record the run into the replay FILE\n"          \
    "  --replay FILE\n"                                                             \
    "             show the run of the replay FILE in the window; Escape stops it\n" \
    "             and hands the game to you (nothing is saved)\n"                   \
    "  --verify-replay FILE\n"                                                      \
    "             play the replay FILE without a window or sound, check that it\n"  \
    "             plays as recorded and exit: 0 when it does, 1 when it does\n"     \
    "             not, 2 when the file is damaged or was recorded against other\n"  \
    "             game files\n"

// Each part must end its last line itself, since joining adds nothing: a part without its closing
// newline would run into the next one.
const char HELP[] = USAGE
    "A brick-breaking arcade game. Steer the paddle with the mouse, launch the\n"
    "ball with the left button; Escape shows and hides the menu. The arrow keys\n"
    "or A and D steer too, Space launches, M turns the sound off and on; a\n"
    "gamepad's stick or D-pad steers, A is the left button, Start the Escape key.\n"
    "\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and the licence and exit\n"
    "  --level FILE\n"
    "             play the level file FILE first, in place of the list's first\n"
    "             level; the game folder is left as it is\n" REPLAY_OPTIONS_HELP
    "\n" GAME_FOLDER_HELP;

// QUORVEX_VERSION has to expand to a string literal, or it cannot be joined with its neighbours
// here.
const char VERSION[] =
    "Quorvex " QUORVEX_VERSION
    "\n"
    "Copyright (c) Quorvex developers. MIT License: free to use, copy, change and\n"
    "share, with no warranty. The pictures and sounds are the game's own, under the\n"
    "same licence.\n";
}  // namespace

// Tries the exact forms first and lets what is left fall through to the complaints. "--help extra"
// has argc 3, so it misses the test for --help and ends as "too many arguments" with code 2.
int answerCommandLine(int argc, const char* const* argv, std::string* text) {
    text->clear();
    // Also covers an argc of 0, where argv[1] must not be read.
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
    if (option == "--level" || option == "--record" || option == "--replay" ||
        option == "--verify-replay") {
        // The name is only checked for not being empty; whether the file can be opened shows
        // later. In the message below, argc == 2 is tested before argv[2] is looked at, because
        // argv[2] is then the null that ends the list.
        if (argc == 3 && argv[2][0] != '\0') return PLAY_THE_GAME;
        *text = argc == 2 || argv[2][0] == '\0'
                    ? "quorvex: " + option +
                          (option == "--level" ? " needs a level file" : " needs a replay file")
                    : "quorvex: too many arguments";
    } else if (argc > 2)
        *text = "quorvex: too many arguments";
    else if (option[0] == '-')
        *text = "quorvex: unknown option '" + option + "'";
    else
        *text = "quorvex: unexpected argument '" + option + "'";
    *text += "\nTry 'quorvex --help'.\n";
    // The one code for a misused command line, kept apart from 0 for an answered request; the
    // caller prints the text to standard error because it is not 0.
    return 2;
}

// The result points into argv and is not a copy, so it lives as long as argv does.
const char* levelFileArgument(int argc, const char* const* argv) {
    // Wrapped in a std::string so that the characters are compared, not the two addresses.
    if (argc == 3 && std::string(argv[1]) == "--level") return argv[2];
    return nullptr;
}

// The option is given with its dashes, as "--record". With any other argument count the answer is
// NULL, so at most one option can be in force.
const char* optionArgument(int argc, const char* const* argv, const char* option) {
    if (argc == 3 && std::string(argv[1]) == option) return argv[2];
    return nullptr;
}
