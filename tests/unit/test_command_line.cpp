/*
 * Feeds argument lists to answerCommandLine and levelFileArgument and checks what comes back. The
 * first returns an exit code with a text to show, or PLAY_THE_GAME with an empty text when the
 * game should start. The second picks out the level's path by itself, so both must agree on which
 * lists are well formed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"

namespace {
TEST(CommandLine, AnswersItsTwoOptionsAndRefusesAnythingElse) {
    const struct {
        std::vector<const char*> args;
        // 0 means the question was answered, 2 that the arguments were refused.
        int code;
        const char* starts;  // the text's first words
    } cases[] = {
        {{}, PLAY_THE_GAME, ""},
        {{"--help"}, 0, "Usage: quorvex [--help | --version | --level FILE | --record FILE |\n"},
        {{"--version"}, 0, "Quorvex " QUORVEX_VERSION "\n"},
        {{"-h"}, 2, "quorvex: unknown option '-h'\nTry 'quorvex --help'.\n"},
        {{"--helpful"}, 2, "quorvex: unknown option '--helpful'\n"},
        {{"Level_02.lvl"}, 2, "quorvex: unexpected argument 'Level_02.lvl'\n"},
        {{""}, 2, "quorvex: unexpected argument ''\n"},
        {{"--help", "--version"}, 2, "quorvex: too many arguments\n"},
        {{"--level", "/tmp/My level.lvl"}, PLAY_THE_GAME, ""},
        {{"--level"}, 2, "quorvex: --level needs a level file\n"},
        {{"--level", ""}, 2, "quorvex: --level needs a level file\n"},
        {{"--level", "a.lvl", "b.lvl"}, 2, "quorvex: too many arguments\n"},
        {{"--record", "run.replay"}, PLAY_THE_GAME, ""},
        {{"--verify-replay", "run.replay"}, PLAY_THE_GAME, ""},
        {{"--record"}, 2, "quorvex: --record needs a replay file\n"},
        {{"--verify-replay", ""}, 2, "quorvex: --verify-replay needs a replay file\n"},
        {{"--record", "a.replay", "b.replay"}, 2, "quorvex: too many arguments\n"},
        {{"--replay", "C:\\Users\\me\\run.replay"}, PLAY_THE_GAME, ""},
        {{"--replay"}, 2, "quorvex: --replay needs a replay file\n"},
    };
    for (const auto& c : cases) {
        // The program's name comes first, as in main, and counts towards the number of arguments.
        std::vector<const char*> argv = {"quorvex"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        // Text from before the call must be replaced, even where there is nothing to say.
        std::string text = "left over";
        // Unlike main's argv, this array has no null pointer at its end, so the count alone must
        // tell that "--level" has no value after it.
        int code = answerCommandLine(static_cast<int>(argv.size()), argv.data(), &text);
        std::string shown = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(code, c.code) << shown;
        EXPECT_EQ(text.compare(0, std::string(c.starts).size(), c.starts), 0)
            << shown << " gives:\n"
            << text;
        if (c.code == PLAY_THE_GAME) {
            // The comparison above looks at the beginning alone, and an empty beginning matches
            // any text, so silence needs its own check.
            EXPECT_EQ(text, "");
        }
    }
}

TEST(CommandLine, TheHelpNamesTheFilesAndTheVersionTheLicence) {
    std::string help, version;
    const char* askHelp[] = {"quorvex", "--help"};
    const char* askVersion[] = {"quorvex", "--version"};
    answerCommandLine(2, askHelp, &help);
    answerCommandLine(2, askVersion, &version);
#ifdef _WIN32
    // Windows players have their own folders and no manual page.
    const char* const named[] = {
        "Video.ini", "Setting.ini", "Scores.ini", "Levels\\Level_01.lvl", "%LOCALAPPDATA%\\Quorvex",
        "README.txt"};
    const char* const unnamed[] = {"XDG_DATA_HOME", "quorvex(6)"};
#else
    const char* const named[] = {
        "Video.ini", "Setting.ini", "Scores.ini", "Levels/Level_01.lvl", "$XDG_DATA_HOME/quorvex",
        "quorvex(6)"};
    // Each platform's help must also leave out the other's folder variable and manual, so a single
    // text naming both would fail.
    const char* const unnamed[] = {"LOCALAPPDATA", "README.txt"};
#endif
    for (const char* name : named) EXPECT_NE(help.find(name), std::string::npos) << name;
    for (const char* name : unnamed) EXPECT_EQ(help.find(name), std::string::npos) << name;
    EXPECT_NE(version.find("MIT License"), std::string::npos);
}
TEST(CommandLine, OnlyACompleteLevelOptionNamesALevelFile) {
    const struct {
        std::vector<const char*> args;
        // Null means that no level file was named. EXPECT_STREQ accepts two null pointers as equal
        // but tells null from an empty string.
        const char* level;
    } cases[] = {
        {{"--level", "mine.lvl"}, "mine.lvl"},    {{"--level"}, nullptr},
        {{"--level", "a.lvl", "b.lvl"}, nullptr}, {{"mine.lvl"}, nullptr},
        {{"--help", "mine.lvl"}, nullptr},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv = {"quorvex"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        // A path counts only as the single value after --level: a second file, another option in
        // front or a bare path gives null.
        const char* level = levelFileArgument(static_cast<int>(argv.size()), argv.data());
        EXPECT_STREQ(level, c.level) << c.args[0] << " with " << c.args.size() << " arguments";
    }
}
}  // namespace
