#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <set>

#include "core/game_state.h"
#include "game/totals.h"
#include "recorder.h"
#include "temp_dir.h"

namespace {
struct ReadCase {
    const char* name;
    const char* contents;  // nullptr: no file
    int score, bricks;
    bool message;
    bool outOfRange;  // stderr says a total was brought into range
};

const ReadCase readCases[] = {
    {"OneLine", "120 7", 120, 7, false, false},
    {"SeparateLines", "120\n7\n", 120, 7, false, false},
    {"WindowsLineEnds", "120\r\n7\r\n", 120, 7, false, false},
    {"TrailingText", "5 6 and more", 5, 6, false, false},
    {"OnlyTheFirst", "42", 42, 0, false, false},
    {"NoNumbers", "scores", 0, 0, false, false},
    {"Empty", "", 0, 0, false, false},
    {"Missing", nullptr, 0, 0, true, false},
    {"ByteOrderMark",
     "\xEF\xBB\xBF"
     "120 7",
     120, 7, false, false},
    {"Largest", "2147483647 2147483647", 2147483647, 2147483647, false, false},
    {"Negative", "-500 -3", 0, 0, false, true},
    {"PastTheIntRange", "99999999999 4294967296", 2147483647, 2147483647, false, true},
    {"WrappedByAnOldGame", "-2147483644 -2147483648", 0, 0, false, true},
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
        EXPECT_EQ(serviceRecord.boxes[0].text, "Not file Scores.ini");
    } else {
        EXPECT_TRUE(serviceRecord.boxes.empty());
    }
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
    for (const char* stale : {"Scores.ini.AbC123", "Scores.ini.zzzzzz", "Scores.ini.000000"})
        dir.write(stale, "10");
    // Not of the writer's pattern: the player's and other files stay.
    const std::set<std::string> others = {"Scores.ini.bak", "Scores.ini.AbC12",
                                          "Scores.ini.AbC1234", "Scores.ini.Ab-123",
                                          "Video.ini.AbC123"};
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
    // A folder in the file's place cannot be renamed over.
    dir.write("Scores.ini/keep", "x");
    playRun(3, 0);
    EXPECT_FALSE(writeTotals());
    ASSERT_EQ(serviceRecord.boxes.size(), 1u);
    EXPECT_EQ(serviceRecord.boxes[0].caption, "Error");
    EXPECT_EQ(dir.read("Scores.ini/keep"), "x");
    EXPECT_EQ(leftovers(dir), std::set<std::string>{}) << "the temporary file is removed";
}
}  // namespace
