/*
 * Exercises the level checker in two ways: by calling checkLevelFile and checkLevelText in
 * process, and by running the levelcheck program through the shell and reading its exit code and
 * text. The inputs are the game's own folder, a folder of small fixture levels, and files written
 * under the temporary directory with the process id in their names. Across the tests, exit code 0
 * means sound input, 1 a reported problem and 2 a wrong command line. Preview pictures are decoded
 * with libpng and judged by sampling a few pixels.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "level_check.h"

namespace {
// Both folders arrive as string macros from the build, so the tests do not depend on the working
// directory.
const std::string gameDir = QUORVEX_GAME_DIR;
const std::string fixtures = TOOLS_FIXTURES_DIR;

// An exitCode of -1 stands for no normal exit: the pipe could not be opened, or the program was
// ended by a signal. It matches none of the codes the tests expect.
struct RunResult {
    int exitCode;
    std::string output;
};

// The arguments reach the shell unquoted, so a space separates two arguments and a path in them
// must hold no spaces or shell characters. The redirection merges stderr into the captured text,
// which lets tests search for messages without caring which stream carried them.
RunResult runLevelcheck(const std::string& arguments) {
    std::string command = std::string(LEVELCHECK_PATH) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    RunResult result = {-1, ""};
    if (!pipe) return result;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) result.output += buffer;
    // pclose waits for the program and returns a wait status, not the exit code itself, hence the
    // unpacking with the two macros. The output has to be read to its end first.
    int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// The level names of the default manifest, in order.
std::vector<std::string> defaultLevels() {
    std::ifstream manifest(gameDir + "/Setting.ini");
    std::vector<std::string> levels;
    std::string name;
    int count = 0;
    // The manifest is three sections, each a count followed by that many whitespace-separated
    // names. The first two have to be read through to reach the third, which lists the levels. A
    // failed read ends the loops early and gives a shorter list, which the callers catch by
    // asserting the size.
    for (int section = 0; section < 3 && manifest >> count; ++section) {
        for (int i = 0; i < count && manifest >> name; ++i) {
            if (section == 2) levels.push_back(name);
        }
    }
    return levels;
}

TEST(DefaultLevels, AllTenPassTheChecker) {
    std::vector<std::string> levels = defaultLevels();
    ASSERT_EQ(levels.size(), 10u);
    std::string arguments;
    for (size_t i = 0; i < levels.size(); ++i) {
        char expected[32];
        // The manifest must list the levels in playing order: index 0 has to be
        // Levels/Level_01.lvl and index 9 Levels/Level_10.lvl.
        std::snprintf(expected, sizeof expected, "Levels/Level_%02d.lvl", static_cast<int>(i + 1));
        EXPECT_EQ(levels[i], expected);
        std::string path = gameDir + "/" + levels[i];
        LevelCheck check = checkLevelFile(path.c_str());
        EXPECT_TRUE(check.opened) << path;
        for (const LevelProblem& problem : check.problems) {
            ADD_FAILURE() << formatLevelProblem(path.c_str(), problem);
        }
        // The number at the head of the file must match the records actually read.
        EXPECT_EQ(check.declaredCount, static_cast<int>(check.bricks.size())) << path;
        arguments += " " + path;
    }
    // The same ten files go through the program in a single run, so its exit code has to agree
    // with the in-process verdicts above.
    RunResult run = runLevelcheck(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST(DefaultLevels, DifficultyGrowsAsPlanned) {
    // Level n may use tough bricks from level 3 on and steel from level 4 on;
    // the later levels do use them.
    std::vector<std::string> levels = defaultLevels();
    ASSERT_EQ(levels.size(), 10u);
    for (size_t i = 0; i < levels.size(); ++i) {
        std::string path = gameDir + "/" + levels[i];
        LevelCheck check = checkLevelFile(path.c_str());
        int tough = 0, steel = 0;
        for (const LevelRecord& b : check.bricks) {
            // Type 1 is tough and type 2 is steel; other types are not counted here.
            if (b.type == 1) {
                ++tough;
                EXPECT_EQ(b.hits, 3) << path << ": a tough brick shows three frames";
            }
            if (b.type == 2) ++steel;
            EXPECT_GT(b.y, -0.3f) << path << ": bricks stay well above the paddle";
        }
        int level = static_cast<int>(i + 1);
        // The limits leave a gap on purpose of the plan: level 3 may hold tough bricks but no
        // steel, levels 4 to 7 may hold either or neither, and from level 8 both must appear.
        if (level <= 2) {
            EXPECT_EQ(tough, 0) << path;
        }
        if (level <= 3) {
            EXPECT_EQ(steel, 0) << path;
        }
        if (level >= 8) {
            EXPECT_GT(tough, 0) << path;
            EXPECT_GT(steel, 0) << path;
        }
    }
}

// The expected text starts with the file name because the test puts the fixture folder and a slash
// in front of it before searching the output.
struct BrokenLevel {
    const char* file;
    const char* expected;  // a line of levelcheck's output
};

// Records are numbered from 1 in the messages. In short.lvl the count promises 3 and two records
// follow, so the complaint names record 3, the first one that cannot be read. For an overlap the
// later record is named and the earlier one is given as its partner.
const BrokenLevel brokenLevels[] = {
    {"count_malformed.lvl", "count_malformed.lvl: brick count: a number is malformed"},
    {"empty.lvl", "empty.lvl: the brick count is missing"},
    {"record_malformed.lvl", "record_malformed.lvl: record 2: a number is malformed"},
    {"short.lvl",
     "short.lvl: record 3: the file ends before this record: the count promises 3 "
     "bricks, the file holds 2"},
    {"unknown_type.lvl", "unknown_type.lvl: record 2: unknown type 7"},
    {"zero_hits.lvl", "zero_hits.lvl: record 2: 0 hits on a breakable brick"},
    {"outside_left.lvl",
     "outside_left.lvl: record 2: brick at (-0.95, 0.3) lies outside the "
     "playfield"},
    {"above_top.lvl", "above_top.lvl: record 2: brick at (0.4, 0.83) lies outside the playfield"},
    {"paddle_zone.lvl",
     "paddle_zone.lvl: record 2: brick at (0.4, -0.78) reaches down into the "
     "paddle's zone"},
    {"overlap.lvl", "overlap.lvl: record 3: brick at (0.45, 0.53) overlaps record 2"},
    {"no_breakable.lvl", "no_breakable.lvl: no breakable brick"},
    {"no_bricks.lvl", "no_bricks.lvl: no breakable brick"},
    {"walled_in.lvl",
     "walled_in.lvl: record 1: brick at (0, 0.5) is walled in by unbreakable "
     "bricks"},
    {"missing.lvl", "missing.lvl: cannot be opened"},
};

TEST(Levelcheck, ReportsEachBrokenLevelAndFails) {
    for (const BrokenLevel& broken : brokenLevels) {
        SCOPED_TRACE(broken.file);
        std::string path = fixtures + "/" + broken.file;
        // A file that cannot be opened also counts as a problem, giving exit code 1 and one entry
        // in the problem list, just like a flawed level.
        RunResult run = runLevelcheck(path);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find(fixtures + "/" + broken.expected), std::string::npos)
            << run.output;
        // Each fixture holds exactly one fault, so only one problem is reported.
        EXPECT_EQ(checkLevelFile(path.c_str()).problems.size(), 1u) << run.output;
    }
}

// The sound file stands both before and after the broken one, so a program that kept only the
// first or the last verdict would return 0 and fail here. The per-file summaries show that
// checking goes on past the flawed level.
TEST(Levelcheck, OneBrokenFileAmongSoundOnesFailsTheRun) {
    std::string good = fixtures + "/one_line.lvl";
    RunResult run = runLevelcheck(good + " " + fixtures + "/overlap.lvl " + good);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("one_line.lvl: 3 bricks (2 breakable), ok"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("overlap.lvl: 3 bricks (3 breakable), 1 problem"), std::string::npos)
        << run.output;
}

TEST(Levelcheck, ReadsRecordsLaidOutAnyWayAsTheGameDoes) {
    LevelCheck check = checkLevelFile((fixtures + "/one_line.lvl").c_str());
    EXPECT_TRUE(check.problems.empty());
    ASSERT_EQ(check.bricks.size(), 3u);
    EXPECT_FLOAT_EQ(check.bricks[1].x, 0.0f);
    EXPECT_EQ(check.bricks[1].hits, 3);
    EXPECT_EQ(check.bricks[2].type, 2);
    // Two of the three bricks count as breakable, since the third is of type 2, steel.
    EXPECT_EQ(countBreakable(check), 2);
}

// 256 is one more than the limit of 255. All the records share one position, so further problems
// may follow; the test therefore looks at the first entry and does not pin the length of the list.
TEST(Levelcheck, RefusesMoreBricksThanThePlayfieldHolds) {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("levelcheck_256_" + std::to_string(getpid()) + ".lvl");
    {
        // The inner block ends the stream's life, which flushes and closes the file before the
        // checker reads it.
        std::ofstream out(path);
        out << 256 << "\n";
        for (int i = 0; i < 256; ++i) out << "0 0.5 1 0\n";
    }
    LevelCheck check = checkLevelFile(path.c_str());
    ASSERT_FALSE(check.problems.empty());
    // Record 0 marks a problem of the whole file, as real records count from 1. The bricks are
    // still all read in spite of the excess.
    EXPECT_EQ(check.problems[0].record, 0);
    EXPECT_EQ(check.problems[0].message, "256 bricks; the playfield holds at most 255");
    EXPECT_EQ(check.bricks.size(), 256u);
    std::filesystem::remove(path);
}

TEST(Levelcheck, BadUsageExitsWithTwo) {
    // In turn: no arguments, an option without its values, an unknown option followed by a path,
    // and a single-picture preview given two levels. The third joins two literals at compile time,
    // so LEVELCHECK_PATH must be a string literal.
    const char* cases[] = {"", "--preview", "--bogus " LEVELCHECK_PATH,
                           "--preview a.png one.lvl two.lvl"};
    for (const char* arguments : cases) {
        SCOPED_TRACE(arguments);
        RunResult run = runLevelcheck(arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.output.find("usage: levelcheck"), std::string::npos) << run.output;
    }
}

// Pixels are stored row by row from the top, four bytes each in the order red, green, blue, alpha.
struct Png {
    int width = 0, height = 0;
    std::vector<png_byte> rgba;
};

// Uses libpng's simplified reading, where the order matters: the first call fills in the size,
// then the format is chosen, and PNG_IMAGE_SIZE depends on both. The row stride of 0 asks for
// tightly packed rows, which pixelAt relies on. If the first call fails, the output is left
// untouched.
bool readPng(const std::string& path, Png* out) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGBA;
    out->width = static_cast<int>(image.width);
    out->height = static_cast<int>(image.height);
    out->rgba.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, out->rgba.data(), 0, nullptr) != 0;
}

// Maps playfield coordinates, -1 to 1 with y pointing up, to a pixel whose rows count downwards.
// In an 800 by 600 picture (0.5, 0) becomes column 600, row 300, at byte (300 * 800 + 600) * 4 =
// 962400. x must stay below 1 and y above -1, or the index leaves its row or the buffer. The
// pointer is valid until the picture is read into again.
const png_byte* pixelAt(const Png& png, float x, float y) {
    int px = static_cast<int>((x + 1) * png.width / 2);
    int py = static_cast<int>((1 - y) * png.height / 2);
    return &png.rgba[(static_cast<size_t>(py) * png.width + px) * 4];
}

TEST(Levelcheck, PreviewShowsBricksWhereTheyLieInTheirTypeColours) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("levelcheck_previews_" + std::to_string(getpid()));
    // Clears whatever an earlier process with the same id left, so the pictures found later come
    // from this run.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // With --preview-dir each level gives a picture named after it, and the flawed level must be
    // drawn too, since its picture is examined below.
    RunResult run = runLevelcheck("--preview-dir " + dir.string() + " " + fixtures +
                                  "/one_line.lvl " + fixtures + "/overlap.lvl");
    EXPECT_EQ(run.exitCode, 1) << run.output;  // the overlap, not the previews
    run = runLevelcheck("--preview " + (dir / "single.png").string() + " " + fixtures +
                        "/one_line.lvl");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "single.png"));

    Png png;
    ASSERT_TRUE(readPng((dir / "one_line.png").string(), &png));
    EXPECT_EQ(png.width, 800);
    EXPECT_EQ(png.height, 600);
    // Plain blue at x -0.18, tough amber at 0, steel grey at 0.18 (off the hit pips).
    const png_byte* plain = pixelAt(png, -0.18f, 0.52f);
    const png_byte* tough = pixelAt(png, -0.06f, 0.52f);
    const png_byte* steel = pixelAt(png, 0.18f, 0.52f);
    const png_byte* empty = pixelAt(png, 0.5f, 0.0f);
    EXPECT_GT(plain[2], 200);
    EXPECT_LT(plain[0], 100);
    EXPECT_GT(tough[0], 200);
    EXPECT_LT(tough[2], 100);
    // Grey is tested as red and blue lying close together, with enough brightness to tell it from
    // the dark background, whose three channels must add up to less than 120.
    EXPECT_NEAR(steel[0], steel[2], 40);
    EXPECT_GT(steel[0], 120);
    EXPECT_LT(empty[0] + empty[1] + empty[2], 120);

    // The flawed brick of the second file is outlined in red.
    ASSERT_TRUE(readPng((dir / "overlap.png").string(), &png));
    // The sample is taken to the right of the brick's centre, at x 0.5375, because the red is
    // expected on its outline and not on its face.
    const png_byte* outline = pixelAt(png, 0.45f + 0.0875f, 0.53f);
    EXPECT_GT(outline[0], 200);
    EXPECT_LT(outline[1], 60);
    std::filesystem::remove_all(dir);
}
}  // namespace

// The editor checks the text it holds; the tool checks a file. Both must give
// the same verdict, byte-order mark and empty file included.
TEST(Levelcheck, TextAndFileGiveTheSameVerdict) {
    std::vector<std::string> paths;
    // Takes in whatever the fixture folder holds, so a new fixture is compared without being
    // listed here. One level of the game joins them as a sound, full-sized case.
    for (const auto& entry : std::filesystem::directory_iterator(fixtures)) {
        paths.push_back(entry.path().string());
    }
    paths.push_back(gameDir + "/Levels/Level_07.lvl");
    // Guards against a nearly empty folder, with which the loop below would pass while comparing
    // next to nothing.
    ASSERT_GT(paths.size(), 10u);
    for (const std::string& path : paths) {
        // Binary mode keeps the bytes as they are, so line ends reach checkLevelText unchanged.
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // Each text is checked as it stands and again with a UTF-8 byte-order mark in front. The
        // file side gets no added mark, so equal results mean that the mark changes nothing.
        for (const std::string& prefix : {std::string(), std::string("\xEF\xBB\xBF")}) {
            LevelCheck fromFile = checkLevelFile(path.c_str());
            LevelCheck fromText = checkLevelText(prefix + text.str());
            EXPECT_EQ(fromText.opened, fromFile.opened) << path;
            EXPECT_EQ(fromText.declaredCount, fromFile.declaredCount) << path;
            EXPECT_EQ(fromText.bricks.size(), fromFile.bricks.size()) << path;
            EXPECT_EQ(fromText.flawed, fromFile.flawed) << path;
            std::string fileProblems, textProblems;
            // Both sides are formatted under the same made-up name, so the comparison covers the
            // wording, record numbers and order of the problems but not the path.
            for (const LevelProblem& p : fromFile.problems)
                fileProblems += formatLevelProblem("x", p) + "\n";
            for (const LevelProblem& p : fromText.problems)
                textProblems += formatLevelProblem("x", p) + "\n";
            EXPECT_EQ(textProblems, fileProblems) << path;
        }
    }
}

// A copy of the game folder's content, changed as each case needs.
struct GameFolderCopy {
    // The folder name depends on the process id alone, so only one copy may exist at a time:
    // building a second would delete the first one's content.
    std::filesystem::path dir;
    GameFolderCopy() {
        dir =
            std::filesystem::temp_directory_path() / ("quorvex_folder_" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        for (const char* part : {"Setting.ini", "Textures", "Sounds", "Levels"}) {
            std::filesystem::copy(gameDir + "/" + part, dir / part,
                                  std::filesystem::copy_options::recursive);
        }
    }
    ~GameFolderCopy() { std::filesystem::remove_all(dir); }
    void write(const std::string& name, const std::string& text) const {
        // The temporary stream replaces the file's content and closes at the end of the statement,
        // so the text is on disk before the program runs. It creates no folders; the parent must
        // be there already.
        std::ofstream(dir / name, std::ios::binary) << text;
    }
};

TEST(Levelcheck, ASettingIniChecksTheWholeGameFolder) {
    std::string tenLevels;
    for (int i = 1; i <= 10; ++i) {
        char name[32];
        // Each name carries a leading space, so the list can be put straight after a count, as in
        // "11" followed by " Levels/Level_01.lvl".
        std::snprintf(name, sizeof name, " Levels/Level_%02d.lvl", i);
        tenLevels += name;
    }
    std::ifstream in(gameDir + "/Setting.ini");
    std::stringstream original;
    original << in.rdbuf();
    // Keeps the picture and sound sections, up to and including the line break before the level
    // count, so a case can append its own level list. If the count line is not found, npos + 1
    // wraps to 0 and the result is empty, which the assertion catches.
    std::string assets = original.str().substr(0, original.str().find("\n10\n") + 1);
    ASSERT_FALSE(assets.empty());
    const struct {
        const char* name;
        // A plain function pointer takes only lambdas without captures, which is why the shared
        // texts are passed as arguments.
        void (*change)(const GameFolderCopy&, const std::string& assets,
                       const std::string& tenLevels);
        int exitCode;
        std::vector<std::string> says;
    } cases[] = {
        {"the default folder",
         [](const GameFolderCopy&, const std::string&, const std::string&) {},
         0,
         {"Setting.ini: 9 pictures, 8 sounds, 10 levels, ok\n"}},
        {"an 11th level",
         [](const GameFolderCopy& f, const std::string& assets, const std::string& ten) {
             // The added level is sound in itself: one brick at (0, 0.5) with 1 hit and type 0.
             // The single problem is thus the length of the list.
             f.write("Levels/Level_11.lvl", "1 0 0.5 1 0\n");
             f.write("Setting.ini", assets + "11" + ten + " Levels/Level_11.lvl\n");
         },
         1,
         {"11 levels listed, but only the first 10 are played; never played: "
          "Levels/Level_11.lvl\n",
          "Setting.ini: 9 pictures, 8 sounds, 11 levels, 1 problem\n"}},
        {"a missing picture",
         [](const GameFolderCopy& f, const std::string&, const std::string&) {
             std::filesystem::remove(f.dir / "Textures/brick_steel.bmp");
         },
         1,
         {"Setting.ini: picture 5 Textures/brick_steel.bmp: Failed to open DIB file",
          "1 problem\n"}},
        {"a damaged sound and a broken level",
         [](const GameFolderCopy& f, const std::string&, const std::string&) {
             // Four bytes are too few for a sound. The expected line stops after the path, so the
             // reason given is left open.
             f.write("Sounds/bounce.wav", "RIFF");
             // Two bricks at the same height with x 0 and 0.05 overlap. Together with the sound
             // this makes two problems, showing that the first does not stop the check.
             f.write("Levels/Level_03.lvl", "2 0 0.5 1 0 0.05 0.5 1 0\n");
         },
         1,
         {"Setting.ini: sound 2 Sounds/bounce.wav: ",
          "Levels/Level_03.lvl: record 2: brick at (0.05, 0.5) overlaps record 1\n",
          "2 problems\n"}},
        {"a missing level and a short list",
         [](const GameFolderCopy& f, const std::string& assets, const std::string&) {
             // The count says 3 while two names follow, and the second names no existing level, so
             // both complaints must appear in one run.
             f.write("Setting.ini", assets + "3 Levels/Level_01.lvl Levels/Nowhere.lvl\n");
         },
         1,
         {"Setting.ini: level 2 Levels/Nowhere.lvl: cannot be opened\n",
          "Setting.ini: the level count is 3, but only 2 names follow\n"}},
    };
    for (const auto& c : cases) {
        // Every case starts from a fresh copy, which is deleted at the end of the iteration, so no
        // change carries over to the next.
        GameFolderCopy folder;
        c.change(folder, assets, tenLevels);
        RunResult run = runLevelcheck((folder.dir / "Setting.ini").string());
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ":\n" << run.output;
        for (const std::string& line : c.says) {
            EXPECT_NE(run.output.find(line), std::string::npos)
                << c.name << ": no \"" << line << "\" in:\n"
                << run.output;
        }
    }
}
