#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "core/game_state.h"
#include "game/rules.h"
#include "game/totals.h"
#include "temp_dir.h"

namespace {
// A child saves a run of one point and one brick over and over, and is
// killed at a random moment: whatever the moment, Scores.ini must hold a
// whole pair that some save wrote ("n n+111", n never going down), never a
// mixture, a part or nothing.
TEST(TotalsKill, ASigkillAtAnyMomentLeavesOneWholeTotalsFile) {
    TempDir folder;
    folder.write(TOTALS_FILE, "0 111");
    std::mt19937 moments(7);
    constexpr int KILLS = 400;
    int seen[2] = {0, 0};  // kills after which the file was as before, and after a new save
    int damaged = 0;
    long long last = 0;
    for (int kill = 0; kill < KILLS; ++kill) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            readTotals();
            for (;;) {
                addToTotals(1, 1);
                writeTotals();
            }
        }
        usleep(std::uniform_int_distribution<useconds_t>(0, 4000)(moments));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        std::string now = folder.read(TOTALS_FILE);
        long long score = -1, bricks = -1;
        bool whole = std::sscanf(now.c_str(), "%lld %lld", &score, &bricks) == 2 &&
                     now == std::to_string(score) + " " + std::to_string(score + 111) &&
                     bricks == score + 111 && score >= last;
        if (!whole) {
            ++damaged;
            ADD_FAILURE() << "kill " << kill << " left \"" << now << "\"";
            continue;
        }
        ++seen[score > last ? 1 : 0];
        last = score;
    }
    int leftovers = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path)) {
        std::string name = entry.path().filename().string();
        leftovers += name != TOTALS_FILE && name != std::string(TOTALS_FILE) + ".lock";
    }
    std::printf(
        "totals kill: %d kills, %d left the file as before, %d a newer pair, %d damaged; %d "
        "temporary files left behind\n",
        KILLS, seen[0], seen[1], damaged, leftovers);
    // Saves must have happened between kills, or the kills all fell before any write.
    EXPECT_GT(seen[1], 0);
}
}  // namespace
