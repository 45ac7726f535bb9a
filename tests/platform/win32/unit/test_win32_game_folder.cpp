// The Windows game's choice of folder: the player's own files copied once and
// never replaced, the shipped ones read from the program's folder unless the
// player has one of that name.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/game_state.h"
#include "game/rules.h"
#include "game/totals.h"
#include "platform/files.h"
#include "platform/text_file.h"
#include "platform/win32/game_folder.h"
#include "recorder.h"
#include "temp_dir.h"

namespace {
namespace fs = std::filesystem;

std::wstring wide(const std::string& path) {
    return fs::path(path).wstring();
}

std::string contents(const char* path) {
    FILE* file = openRegularFile(path);
    if (!file) return "<not opened>";
    std::string text;
    char buffer[256];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
    std::fclose(file);
    return text;
}

// A program folder as the ZIP ships it, and an empty player's folder, which
// is the working directory, as enterGameFolder leaves it.
struct TwoFolders {
    TempDir player;
    std::string program = player.path + "-program";

    TwoFolders() {
        fs::create_directories(program + "/Levels");
        put("Video.ini", "32 800 600 0");
        put("Scores.ini", "0 0");
        put("Setting.ini", "shipped settings");
        put("Levels/Level_01.lvl", "shipped level");
    }
    ~TwoFolders() {
        setShippedFolder(std::wstring());
        std::error_code ignored;
        fs::remove_all(program, ignored);
    }
    void put(const std::string& name, const std::string& text) const {
        FILE* file = std::fopen((program + "/" + name).c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs(text.c_str(), file);
        std::fclose(file);
    }
};
}  // namespace

TEST(GameFolder, ThePlayersFilesAreCopiedOnceAndNothingElse) {
    TwoFolders folders;
    folders.player.write("Video.ini", "32 1024 768 0");  // the player's own, kept
    copyPlayerFiles(wide(folders.program), wide(folders.player.path));
    EXPECT_EQ(folders.player.read("Video.ini"), "32 1024 768 0");
    EXPECT_EQ(folders.player.read("Scores.ini"), "0 0");
    EXPECT_FALSE(folders.player.exists("Setting.ini"));
    EXPECT_FALSE(folders.player.exists("Levels"));
    // A later start finds them and copies nothing over them.
    folders.player.write("Scores.ini", "120 7");
    folders.put("Scores.ini", "5 5");
    copyPlayerFiles(wide(folders.program), wide(folders.player.path));
    EXPECT_EQ(folders.player.read("Scores.ini"), "120 7");
    // Nothing but the copies: no temporary is left beside them.
    size_t entries = 0;
    for (const auto& entry : fs::directory_iterator(folders.player.path)) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 2u);
}

TEST(GameFolder, ACopyFromAReadOnlyMediumCanBeSaved) {
    TwoFolders folders;
    fs::permissions(folders.program + "/Scores.ini",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    copyPlayerFiles(wide(folders.program), wide(folders.player.path));
    EXPECT_TRUE(isFileWritable("Scores.ini"));
    gameState = GameState{};
    readTotals();
    resetServiceRecord();
    addToTotals(5, 1);
    EXPECT_TRUE(writeTotals());
    EXPECT_TRUE(serviceRecord.boxes.empty());
    EXPECT_EQ(folders.player.read("Scores.ini"), "5 1");
    fs::permissions(folders.program + "/Scores.ini", fs::perms::owner_all);
}

TEST(GameFolder, ShippedFilesAreReadFromTheProgramUnlessThePlayerHasOne) {
    TwoFolders folders;
    setShippedFolder(wide(folders.program));
    EXPECT_EQ(contents("Setting.ini"), "shipped settings");
    EXPECT_EQ(contents("Levels/Level_01.lvl"), "shipped level");
    EXPECT_EQ(contents("Levels\\Level_01.lvl"), "shipped level");
    folders.player.write("Levels/Level_01.lvl", "the player's level");
    EXPECT_EQ(contents("Levels/Level_01.lvl"), "the player's level");
    // The player's files are theirs alone: a missing one is missing, and
    // the game says so, rather than reading the shipped one.
    struct Case {
        const char* path;
    } playerFiles[] = {{"Video.ini"}, {"Scores.ini"}, {"scores.INI"}, {"./Video.ini"}};
    for (const Case& c : playerFiles) {
        SCOPED_TRACE(c.path);
        errno = 0;
        EXPECT_EQ(openRegularFile(c.path), nullptr);
        EXPECT_EQ(errno, ENOENT);
    }
    // Nor does a missing shipped file become anything but missing.
    errno = 0;
    EXPECT_EQ(openTextFile("Levels/Level_09.lvl"), nullptr);
    EXPECT_EQ(errno, ENOENT);
    // Without a program folder set, only the working directory counts.
    setShippedFolder(std::wstring());
    EXPECT_EQ(openRegularFile("Setting.ini"), nullptr);
}

TEST(GameFolder, AbsolutePathsAreNeverRedirected) {
    TwoFolders folders;
    setShippedFolder(wide(folders.program));
    EXPECT_TRUE(shippedFilePath((folders.player.path + "\\Setting.ini").c_str()).empty());
    EXPECT_TRUE(shippedFilePath("C:\\Setting.ini").empty());
    EXPECT_TRUE(shippedFilePath("\\Setting.ini").empty());
    EXPECT_EQ(shippedFilePath("Setting.ini"), wide(folders.program) + L"\\Setting.ini");
}

TEST(GameFolder, WritableFolders) {
    TempDir dir;
    EXPECT_TRUE(canWriteFolder(wide(dir.path)));
    EXPECT_FALSE(canWriteFolder(wide(dir.path + "\\missing")));
    // The probe leaves nothing behind.
    EXPECT_TRUE(fs::is_empty(dir.path));
}

TEST(GameFolder, InsideAFolder) {
    struct Case {
        const wchar_t* path;
        const wchar_t* folder;
        bool inside;
    } cases[] = {
        {L"C:\\Program Files\\Quorvex", L"C:\\Program Files", true},
        {L"c:\\program files\\quorvex", L"C:\\Program Files", true},
        {L"C:/Program Files/Quorvex/", L"C:\\Program Files\\", true},
        {L"C:\\Program Files", L"C:\\Program Files", true},
        {L"C:\\Program Files (x86)\\Quorvex", L"C:\\Program Files", false},
        {L"C:\\Program FilesX", L"C:\\Program Files", false},
        {L"C:\\Games\\Quorvex", L"C:\\Program Files", false},
        {L"C:\\Program", L"C:\\Program Files", false},
        {L"D:\\Quorvex", L"D:\\", true},
        {L"C:\\Quorvex", L"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fs::path(c.path).string() + " in " + fs::path(c.folder).string());
        EXPECT_EQ(isInsideFolder(c.path, c.folder), c.inside);
    }
}
