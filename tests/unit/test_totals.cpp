#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <set>
#include <vector>

#include "core/game_state.h"
#include "game/rules.h"
#include "game/totals.h"
#include "recorder.h"
#include "temp_dir.h"

namespace {
struct ReadCase {
    const char* name;
    const char* contents;  // nullptr: no file
    int score, bricks;
    const char* message;  // nullptr: no box; else a piece of its text
    bool outOfRange;      // stderr says a total was brought into range
};

const char* const NOT_TOTALS = "does not hold two totals";

const ReadCase readCases[] = {
    {"OneLine", "120 7", 120, 7, nullptr, false},
    {"SeparateLines", "120\n7\n", 120, 7, nullptr, false},
    {"WindowsLineEnds", "120\r\n7\r\n", 120, 7, nullptr, false},
    {"TrailingText", "5 6 and more", 5, 6, nullptr, false},
    // Not the game's totals: said, and nothing taken from it.
    {"OnlyTheFirst", "42", 0, 0, NOT_TOTALS, false},
    {"NoNumbers", "scores", 0, 0, NOT_TOTALS, false},
    {"Named", "score=100 bricks=5", 0, 0, "\"score=100 bricks=5\"", false},
    {"ThousandsComma", "1,500 20", 0, 0, NOT_TOTALS, false},
    {"Empty", "", 0, 0, nullptr, false},
    {"Missing", nullptr, 0, 0, "Not file Scores.ini", false},
    {"ByteOrderMark",
     "\xEF\xBB\xBF"
     "120 7",
     120, 7, nullptr, false},
    {"Largest", "2147483647 2147483647", 2147483647, 2147483647, nullptr, false},
    {"Negative", "-500 -3", 0, 0, nullptr, true},
    {"PastTheIntRange", "99999999999 4294967296", 2147483647, 2147483647, nullptr, true},
    {"WrappedByAnOldGame", "-2147483644 -2147483648", 0, 0, nullptr, true},
};

class TotalsRead : public testing::TestWithParam<ReadCase> {};

TEST_P(TotalsRead, ReadsWhatIsThere) {
    const ReadCase& c = GetParam();
    TempDir dir;
    if (c.contents) dir.write("Scores.ini", c.contents);
    gameState = GameState{};
    resetServiceRecord();
    testing::internal::CaptureStderr();
    readTotals();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(gameState.totalScore, c.score);
    EXPECT_EQ(gameState.totalBricks, c.bricks);
    if (c.message) {
        ASSERT_EQ(serviceRecord.boxes.size(), 1u);
        EXPECT_EQ(serviceRecord.boxes[0].caption, "Error");
        EXPECT_NE(serviceRecord.boxes[0].text.find(c.message), std::string::npos)
            << serviceRecord.boxes[0].text;
    } else {
        EXPECT_TRUE(serviceRecord.boxes.empty());
    }
    // A missing file is made by the first save; one that holds something
    // else is the player's.
    EXPECT_EQ(totalsCanBeSaved(), !c.message || !c.contents);
    EXPECT_EQ(err.find("out of range") != std::string::npos, c.outOfRange) << err;
    EXPECT_EQ(serviceRecord.quitRequests, 0);
}

INSTANTIATE_TEST_SUITE_P(Files, TotalsRead, testing::ValuesIn(readCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Everything in the folder but Scores.ini and the lock file kept beside it.
std::set<std::string> leftovers(const TempDir& dir) {
    std::set<std::string> names;
    for (auto& entry : std::filesystem::directory_iterator(dir.path)) {
        std::string name = entry.path().filename().string();
        if (name != "Scores.ini" && name != "Scores.ini.lock") names.insert(name);
    }
    return names;
}

// A game started on the file as it is, that then scores `points` and destroys `bricks`.
void playRun(int points, int bricks) {
    gameState = GameState{};
    readTotals();
    resetServiceRecord();
    addToTotals(points, bricks);
}

TEST(TotalsWrite, AddsTheRunToTheFileAsTwoNumbersAndASpace) {
    TempDir dir;
    dir.write("Scores.ini", "100\n3\n");
    playRun(20, 4);
    EXPECT_TRUE(writeTotals());
    EXPECT_EQ(dir.read("Scores.ini"), "120 7");
    EXPECT_TRUE(serviceRecord.boxes.empty());
    EXPECT_EQ(leftovers(dir), std::set<std::string>{});
    // Saved once: a second write adds nothing more.
    EXPECT_TRUE(writeTotals());
    EXPECT_EQ(dir.read("Scores.ini"), "120 7");
    EXPECT_EQ(gameState.totalScore, 120);
}

#ifndef _WIN32
// The new file takes the old one's place with the old one's mode: not the
// private mode of a fresh temporary, nor the default of a new file.
TEST(TotalsWrite, TheReplacedFileKeepsItsMode) {
    namespace fs = std::filesystem;
    TempDir dir;
    dir.write("Scores.ini", "100 3");
    const fs::perms shared = fs::perms::owner_read | fs::perms::owner_write |
                             fs::perms::group_read | fs::perms::group_write;
    fs::permissions("Scores.ini", shared);
    playRun(20, 4);
    EXPECT_TRUE(writeTotals());
    EXPECT_EQ(dir.read("Scores.ini"), "120 7");
    EXPECT_EQ(fs::status("Scores.ini").permissions(), shared);
}
#endif

TEST(TotalsWrite, CreatesAMissingFileAndRoundTrips) {
    TempDir dir;
    playRun(2147483647, 2147483647);
    EXPECT_TRUE(writeTotals());
    gameState = GameState{};
    readTotals();
    EXPECT_EQ(gameState.totalScore, 2147483647);
    EXPECT_EQ(gameState.totalBricks, 2147483647);
}

TEST(TotalsWrite, SumsStopAtTheLargestTotalInsteadOfWrapping) {
    struct Case {
        int total, amount, sum;
    };
    const Case cases[] = {{0, 5, 5},
                          {2147483642, 5, 2147483647},
                          {2147483643, 5, 2147483647},
                          {2147483647, 1, 2147483647},
                          {2147483647, 2147483647, 2147483647}};
    for (const Case& c : cases) {
        EXPECT_EQ(addToTotal(c.total, c.amount), c.sum) << c.total << " + " << c.amount;
    }
    // One brick destroyed on full totals: written back unchanged, not wrapped.
    TempDir dir;
    dir.write("Scores.ini", "2147483647 2147483647");
    playRun(5, 1);
    EXPECT_EQ(gameState.totalScore, 2147483647);
    EXPECT_TRUE(writeTotals());
    EXPECT_EQ(dir.read("Scores.ini"), "2147483647 2147483647");
}

TEST(TotalsWrite, KeepsWhatAnotherGameSavedMeanwhile) {
    TempDir dir;
    dir.write("Scores.ini", "100 3");
    playRun(5, 1);
    dir.write("Scores.ini", "105 4");  // the other game's "Exit"
    EXPECT_TRUE(writeTotals());
    EXPECT_EQ(dir.read("Scores.ini"), "110 5");
    EXPECT_EQ(gameState.totalScore, 110);
    EXPECT_EQ(gameState.totalBricks, 5);
}

// The game saves at every finished level, at game over and on every way
// out: whatever the order, the file must end as one save at the end would
// leave it, counting each point once.
TEST(TotalsWrite, AnySequenceOfSavesAddsUpToOneSaveAtTheEnd) {
    namespace fs = std::filesystem;
    enum StepKind { Play, Save, QuietSave, OtherGame, ReadOnly, Writable };
    struct Step {
        StepKind kind;
        int points = 0, bricks = 0;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        const char* file;  // after the steps, from "100 3"
        int boxes;
    };
    const Case cases[] = {
        {"LevelByLevel",
         {{Play, 10, 1}, {QuietSave}, {Play, 5, 2}, {QuietSave}, {Save}, {Save}},
         "115 6",
         0},
        {"NothingNewAddsNothing",
         {{QuietSave}, {Save}, {Play, 7, 1}, {Save}, {QuietSave}},
         "107 4",
         0},
        {"AnotherGameBetween",
         {{Play, 10, 1}, {QuietSave}, {OtherGame, 50, 5}, {Play, 5, 1}, {Save}},
         "165 10",
         0},
        // A save that fails keeps its share for the next one.
        {"FailedSaveKeepsTheShare",
         {{Play, 10, 1}, {ReadOnly}, {QuietSave}, {Save}, {Writable}, {Play, 5, 1}, {Save}},
         "115 5",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::string path = dir.write("Scores.ini", "100 3");
        playRun(0, 0);
        for (const Step& step : c.steps) {
            switch (step.kind) {
                case Play:
                    addToTotals(step.points, step.bricks);
                    break;
                case Save:
                case QuietSave:
                    writeTotals(step.kind == QuietSave);
                    break;
                case OtherGame: {
                    GameState mine = gameState;
                    playRun(step.points, step.bricks);
                    EXPECT_TRUE(writeTotals());
                    gameState = mine;
                    break;
                }
                case ReadOnly:
                    fs::permissions(path, fs::perms::owner_read);
                    break;
                case Writable:
                    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
                    break;
            }
        }
        EXPECT_EQ(dir.read("Scores.ini"), c.file);
        EXPECT_EQ(serviceRecord.boxes.size(), static_cast<size_t>(c.boxes));
        EXPECT_EQ(leftovers(dir), std::set<std::string>{});
    }
}

TEST(TotalsWrite, AQuietSaveWithNothingToAddMakesNoFile) {
    TempDir dir;
    playRun(0, 0);
    EXPECT_TRUE(writeTotals(true));
    EXPECT_FALSE(dir.exists("Scores.ini"));
    EXPECT_FALSE(dir.exists("Scores.ini.lock"));
    // "Exit" still makes it, as the first start's message promises.
    EXPECT_TRUE(writeTotals());
    EXPECT_EQ(dir.read("Scores.ini"), "0 0");
}

// A file the game did not write totals into is left exactly as it was by
// every save, and "Exit" need not wait for one.
TEST(TotalsWrite, AFileWithoutTotalsIsNeverReplaced) {
    for (const char* contents : {"score=100 bricks=5", "1,500 20", "my notes\n"}) {
        SCOPED_TRACE(contents);
        TempDir dir;
        dir.write("Scores.ini", contents);
        playRun(5, 1);
        EXPECT_FALSE(totalsCanBeSaved());
        EXPECT_FALSE(writeTotals(true));
        EXPECT_FALSE(writeTotals());
        EXPECT_EQ(dir.read("Scores.ini"), contents);
        EXPECT_TRUE(serviceRecord.boxes.empty()) << "said once, at the start";
        EXPECT_EQ(leftovers(dir), std::set<std::string>{});
    }
    // Spoiled while the game runs: the save that finds it says so, once.
    TempDir dir;
    dir.write("Scores.ini", "100 3");
    playRun(5, 1);
    dir.write("Scores.ini", "score=100");
    EXPECT_FALSE(writeTotals(true));
    EXPECT_FALSE(writeTotals());
    EXPECT_EQ(dir.read("Scores.ini"), "score=100");
    ASSERT_EQ(serviceRecord.boxes.size(), 1u);
    EXPECT_NE(serviceRecord.boxes[0].text.find("\"score=100\""), std::string::npos);
    EXPECT_FALSE(totalsCanBeSaved());
}

// Forked games and symbolic links are for POSIX systems; the Windows game's
// lock has its test in test_file_lock.cpp.
#ifndef _WIN32
// Two processes in one folder leave through "Exit" at the same moment, many
// times over: each round must end with both runs in the file.
TEST(TotalsWrite, TwoGamesSavingAtOnceLoseNeitherRun) {
    TempDir dir;
    dir.write("Scores.ini", "0 0");
    const int rounds = 40;
    for (int round = 0; round < rounds; ++round) {
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        pid_t children[2];
        for (int g = 0; g < 2; ++g) {
            children[g] = fork();
            ASSERT_GE(children[g], 0);
            if (children[g] == 0) {
                close(go[1]);
                playRun(g == 0 ? 5 : 15, 1);
                char byte;
                // Both wait until the parent lets them go together.
                bool released = read(go[0], &byte, 1) == 0;
                _exit(released && writeTotals() ? 0 : 1);
            }
        }
        close(go[0]);
        close(go[1]);
        for (pid_t child : children) {
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
        std::string want = std::to_string(20 * (round + 1)) + " " + std::to_string(2 * (round + 1));
        ASSERT_EQ(dir.read("Scores.ini"), want) << "round " << round;
    }
    EXPECT_EQ(leftovers(dir), std::set<std::string>{});
}

// A Scores.ini that may be written but not read (mode 0200, or another
// owner's) holds totals this game cannot see: a save would overwrite them
// with this run alone.
TEST(TotalsWrite, AFileThatCannotBeReadIsNeverReplaced) {
    TempDir dir;
    std::string path = dir.write("Scores.ini", "5000 500");
    ASSERT_EQ(chmod(path.c_str(), 0200), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Root reads any file: the game plays as somebody else.
        if (getuid() == 0) {
            const uid_t nobody = 65534;
            if (chown(dir.path.c_str(), nobody, nobody) != 0 ||
                chown(path.c_str(), nobody, nobody) != 0 || setgid(nobody) != 0 ||
                setuid(nobody) != 0) {
                _exit(2);
            }
        }
        gameState = GameState{};
        resetServiceRecord();
        readTotals();
        bool told = serviceRecord.boxes.size() == 1 &&
                    serviceRecord.boxes[0].text.find("cannot be read") != std::string::npos;
        addToTotals(5, 1);
        bool refused = !totalsCanBeSaved() && !writeTotals(true) && !writeTotals();
        _exit(told ? (refused ? 0 : 4) : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: could not drop root, 3: not told, 4: saved over";
    EXPECT_EQ(dir.read("Scores.ini"), "5000 500");
}

TEST(TotalsWrite, ALinkKeepsPointingAtTheUpdatedFile) {
    struct Case {
        const char* name;
        const char* target;      // what Scores.ini links to
        const char* real;        // the file that holds the totals, relative to the test folder
        const char* realBefore;  // nullptr: the link dangles
        const char* written;
    };
    const Case cases[] = {
        {"relative", "keep/totals.ini", "keep/totals.ini", "100 3", "105 4"},
        {"chain", "keep/middle.ini", "keep/deep/totals.ini", "100 3", "105 4"},
        {"dangling", "keep/new.ini", "keep/new.ini", nullptr, "5 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::filesystem::create_directories(dir.path + "/keep/deep");
        if (c.realBefore) dir.write(c.real, c.realBefore);
        if (std::string(c.name) == "chain") {
            // Relative to the link's own folder, not the working directory.
            std::filesystem::create_symlink("deep/totals.ini", dir.path + "/keep/middle.ini");
        }
        std::filesystem::create_symlink(c.target, dir.path + "/Scores.ini");
        playRun(5, 1);
        EXPECT_TRUE(writeTotals());
        EXPECT_TRUE(std::filesystem::is_symlink(dir.path + "/Scores.ini"));
        EXPECT_EQ(std::filesystem::read_symlink(dir.path + "/Scores.ini").string(), c.target);
        EXPECT_EQ(dir.read(c.real), c.written);
        EXPECT_TRUE(serviceRecord.boxes.empty());
        for (const char* folder : {"/keep", "/keep/deep"}) {
            for (auto& entry : std::filesystem::directory_iterator(dir.path + folder)) {
                std::string name = entry.path().filename().string();
                EXPECT_TRUE(name.find(".ini.") == std::string::npos || name.ends_with(".lock"))
                    << "left behind: " << name;
            }
        }
    }
}

#endif

TEST(TotalsWrite, AReadOnlyFileIsLeftAloneAndTheBoxSaysWhy) {
    namespace fs = std::filesystem;
    const fs::perms readOnly =
        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
#ifdef _WIN32
    const bool ways[] = {false};  // Windows makes links only with rights players rarely have
#else
    const bool ways[] = {false, true};
#endif
    for (bool throughLink : ways) {
        SCOPED_TRACE(throughLink ? "through a link" : "the file itself");
        TempDir dir;
        std::string real = dir.write(throughLink ? "elsewhere.ini" : "Scores.ini", "100 3");
        if (throughLink) std::filesystem::create_symlink("elsewhere.ini", dir.path + "/Scores.ini");
        fs::permissions(real, readOnly);
        playRun(5, 1);
        EXPECT_FALSE(writeTotals());
        ASSERT_EQ(serviceRecord.boxes.size(), 1u);
        EXPECT_EQ(serviceRecord.boxes[0].caption, "Error");
        EXPECT_NE(serviceRecord.boxes[0].text.find("read-only"), std::string::npos)
            << serviceRecord.boxes[0].text;
        EXPECT_EQ(dir.read(throughLink ? "elsewhere.ini" : "Scores.ini"), "100 3");
        EXPECT_EQ(fs::status(real).permissions(), readOnly);
    }
}

TEST(TotalsWrite, RemovesTemporariesThatKilledWritesLeftBehind) {
    TempDir dir;
    dir.write("Scores.ini", "100 3");
    for (const char* stale : {".Scores.ini.quorvex-tmp-AbC123", ".Scores.ini.quorvex-tmp-zzzzzz",
                              ".Scores.ini.quorvex-tmp-000000"})
        dir.write(stale, "10");
    // Not of the writer's pattern: the player's and other files stay, also
    // those that look like what older games left ("Scores.ini.backup").
    const std::set<std::string> others = {"Scores.ini.bak",
                                          "Scores.ini.backup",
                                          "Scores.ini.AbC123",
                                          ".Scores.ini.quorvex-tmp-AbC12",
                                          ".Scores.ini.quorvex-tmp-AbC1234",
                                          ".Scores.ini.quorvex-tmp-Ab-123",
                                          "Scores.ini.quorvex-tmp-AbC123",
                                          ".Video.ini.quorvex-tmp-AbC123"};
    for (const std::string& name : others) dir.write(name, "keep");
    std::filesystem::create_directory(dir.path + "/Scores.ini.folder");
    playRun(5, 1);
    EXPECT_TRUE(writeTotals());
    EXPECT_EQ(dir.read("Scores.ini"), "105 4");
    std::set<std::string> kept = others;
    kept.insert("Scores.ini.folder");
    EXPECT_EQ(leftovers(dir), kept);
}

TEST(TotalsWrite, SaysSoWhenTheFileCannotBeReplaced) {
    TempDir dir;
    playRun(3, 0);
    // A folder put in the file's place during the run cannot be renamed over.
    dir.write("Scores.ini/keep", "x");
    EXPECT_FALSE(writeTotals());
    ASSERT_EQ(serviceRecord.boxes.size(), 1u);
    EXPECT_EQ(serviceRecord.boxes[0].caption, "Error");
    EXPECT_EQ(dir.read("Scores.ini/keep"), "x");
    EXPECT_EQ(leftovers(dir), std::set<std::string>{}) << "the temporary file is removed";
}
}  // namespace
