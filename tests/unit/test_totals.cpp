#include <gtest/gtest.h>

#include <filesystem>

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
};

const ReadCase readCases[] = {
    {"OneLine", "120 7", 120, 7, false},
    {"SeparateLines", "120\n7\n", 120, 7, false},
    {"TrailingText", "5 6 and more", 5, 6, false},
    {"Negative", "-4 -2", -4, -2, false},
    {"OnlyTheFirst", "42", 42, 0, false},
    {"NoNumbers", "scores", 0, 0, false},
    {"Empty", "", 0, 0, false},
    {"Missing", nullptr, 0, 0, true},
};

class TotalsRead : public testing::TestWithParam<ReadCase> {};

TEST_P(TotalsRead, ReadsWhatIsThere) {
    const ReadCase& c = GetParam();
    TempDir dir;
    if (c.contents) dir.write("Scores.ini", c.contents);
    gameState = GameState{};
    resetServiceRecord();
    readTotals();
    EXPECT_EQ(gameState.totalScore, c.score);
    EXPECT_EQ(gameState.totalBricks, c.bricks);
    if (c.message) {
        ASSERT_EQ(serviceRecord.boxes.size(), 1u);
        EXPECT_EQ(serviceRecord.boxes[0].caption, "Error");
        EXPECT_EQ(serviceRecord.boxes[0].text, "Not file Scores.ini");
    } else {
        EXPECT_TRUE(serviceRecord.boxes.empty());
    }
    EXPECT_EQ(serviceRecord.quitRequests, 0);
}

INSTANTIATE_TEST_SUITE_P(Files, TotalsRead, testing::ValuesIn(readCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TotalsWrite, WritesExactlyTwoNumbersAndASpace) {
    TempDir dir;
    dir.write("Scores.ini", "1 1\n");
    gameState = GameState{};
    gameState.totalScore = 120;
    gameState.totalBricks = 7;
    resetServiceRecord();
    EXPECT_TRUE(writeTotals());
    EXPECT_EQ(dir.read("Scores.ini"), "120 7");
    EXPECT_TRUE(serviceRecord.boxes.empty());
    // No temporary file is left beside it.
    int files = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir.path)) files += entry.exists();
    EXPECT_EQ(files, 1);
}

TEST(TotalsWrite, CreatesAMissingFileAndRoundTrips) {
    TempDir dir;
    gameState = GameState{};
    gameState.totalScore = -2147483647 - 1;
    gameState.totalBricks = 2147483647;
    EXPECT_TRUE(writeTotals());
    gameState = GameState{};
    readTotals();
    EXPECT_EQ(gameState.totalScore, -2147483647 - 1);
    EXPECT_EQ(gameState.totalBricks, 2147483647);
}

TEST(TotalsWrite, SaysSoWhenTheFileCannotBeReplaced) {
    TempDir dir;
    // A folder in the file's place cannot be renamed over.
    dir.write("Scores.ini/keep", "x");
    gameState = GameState{};
    gameState.totalScore = 3;
    resetServiceRecord();
    EXPECT_FALSE(writeTotals());
    ASSERT_EQ(serviceRecord.boxes.size(), 1u);
    EXPECT_EQ(serviceRecord.boxes[0].caption, "Error");
    EXPECT_EQ(dir.read("Scores.ini/keep"), "x");
    int entries = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir.path)) entries += entry.exists();
    EXPECT_EQ(entries, 1) << "the temporary file is removed";
}
}  // namespace
