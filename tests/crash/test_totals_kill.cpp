#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "core/game_state.h"
#include "game/totals.h"
#include "temp_dir.h"

namespace {
// A child writes the totals over and over, switching between two pairs, and
// is killed at a random moment: whatever the moment, Scores.ini must hold one
// pair or the other, never a mixture, a part or nothing.
TEST(TotalsKill, ASigkillAtAnyMomentLeavesOneWholeTotalsFile) {
    TempDir folder;
    const std::string pairs[2] = {"111 222", "-2147483648 2147483647"};
    folder.write(TOTALS_FILE, pairs[0]);
    std::mt19937 moments(7);
    constexpr int KILLS = 400;
    int seen[2] = {0, 0};
    int damaged = 0;
    for (int kill = 0; kill < KILLS; ++kill) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int n = 0;; ++n) {
                gameState.totalScore = n % 2 ? 111 : -2147483647 - 1;
                gameState.totalBricks = n % 2 ? 222 : 2147483647;
                writeTotals();
            }
        }
        usleep(std::uniform_int_distribution<useconds_t>(0, 4000)(moments));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        std::string now = folder.read(TOTALS_FILE);
        if (now == pairs[0]) {
            ++seen[0];
        } else if (now == pairs[1]) {
            ++seen[1];
        } else {
            ++damaged;
            ADD_FAILURE() << "kill " << kill << " left \"" << now << "\"";
        }
    }
    int leftovers = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path)) {
        leftovers += entry.path().filename() != TOTALS_FILE;
    }
    std::printf(
        "totals kill: %d kills, %d left the first pair, %d the second, %d damaged; %d "
        "temporary files left behind\n",
        KILLS, seen[0], seen[1], damaged, leftovers);
    // Both pairs must turn up, or the kills all fell before or between writes.
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
}
}  // namespace
