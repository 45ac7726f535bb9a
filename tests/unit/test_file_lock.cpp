#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/files.h"
#include "temp_dir.h"

// The lock every writer of the totals takes. Each lockFile opens the lock
// file anew, so two holders in one process exclude each other as two games do.
namespace {
TEST(FileLock, ASecondHolderWaitsUntilTheFirstLetsGo) {
    TempDir dir;
    FileLock first;
    ASSERT_TRUE(lockFile("Scores.ini.lock", &first));
    EXPECT_TRUE(dir.exists("Scores.ini.lock")) << "a missing lock file is made";
    std::atomic<bool> taken{false};
    std::thread second([&] {
        FileLock lock;
        EXPECT_TRUE(lockFile("Scores.ini.lock", &lock));
        taken = true;
        unlockFile(&lock);
    });
    // A broken lock lets the second holder in long before this.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(taken) << "the second holder did not wait";
    unlockFile(&first);
    second.join();
    EXPECT_TRUE(taken);
    EXPECT_TRUE(dir.exists("Scores.ini.lock")) << "the lock file stays in place";
}

TEST(FileLock, AFolderInTheLockFilesPlaceGivesNoLock) {
    TempDir dir;
    std::filesystem::create_directory("Scores.ini.lock");
    FileLock lock;
    EXPECT_FALSE(lockFile("Scores.ini.lock", &lock));
    unlockFile(&lock);  // harmless without a lock
}
}  // namespace
