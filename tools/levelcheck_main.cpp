// Checks level files and optionally draws a preview of each; a Setting.ini
// (any name ending in .ini) stands for its whole game folder.
//   levelcheck [--preview OUT.png | --preview-dir DIR] LEVEL|Setting.ini...
// Exit code 0 when every file is sound, 1 when any has a problem, 2 on bad usage.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "folder_check.h"
#include "level_check.h"

namespace {
// The length test keeps size() - 4 from wrapping round on short names, and means a bare ".ini"
// counts as a level. The comparison is case-sensitive, so "Setting.INI" is read as a level too.
bool isAssetList(const std::string& path) {
    return path.size() > 4 && path.compare(path.size() - 4, 4, ".ini") == 0;
}

// True when the folder is sound.
bool reportGameFolder(const char* path) {
    // Problems are printed even when the list could not be opened; the summary line needs an
    // opened one, as its counts would mean nothing otherwise.
    FolderCheck check = checkGameFolder(path);
    for (const std::string& problem : check.problems) std::printf("%s\n", problem.c_str());
    if (!check.opened) return false;
    int problems = static_cast<int>(check.problems.size());
    std::printf("%s: %d pictures, %d sounds, %d levels, ", path, check.pictures, check.sounds,
                check.levels);
    if (problems == 0)
        std::printf("ok\n");
    else
        std::printf("%d %s\n", problems, problems == 1 ? "problem" : "problems");
    return problems == 0;
}

// Goes to standard error, also for --help, so standard output carries nothing but the reports.
void printUsage() {
    std::fprintf(stderr,
                 "usage: levelcheck [--preview OUT.png | --preview-dir DIR] LEVEL...\n"
                 "       levelcheck Setting.ini   check a game folder: every picture, sound\n"
                 "                                and level its asset list names\n"
                 "  --preview OUT.png   draw the level (only one LEVEL) into a PNG picture\n"
                 "  --preview-dir DIR   draw every LEVEL into DIR/<name>.png\n");
}
}  // namespace

// Reads the whole command line before checking any file, so a usage mistake is reported without a
// partial run. Options may stand before, between or after the levels.
int main(int argc, char** argv) {
    const char* previewFile = nullptr;
    const char* previewDir = nullptr;
    std::vector<const char*> levels;
    for (int i = 1; i < argc; ++i) {
        bool takesValue =
            !std::strcmp(argv[i], "--preview") || !std::strcmp(argv[i], "--preview-dir");
        // Both options consume the next argument. Testing here, ahead of the branches, is what
        // keeps their argv[++i] in range.
        if (takesValue && i + 1 >= argc) {
            std::fprintf(stderr, "levelcheck: %s needs a path\n", argv[i]);
            printUsage();
            return 2;
        }
        if (!std::strcmp(argv[i], "--preview")) {
            previewFile = argv[++i];
        } else if (!std::strcmp(argv[i], "--preview-dir")) {
            previewDir = argv[++i];
        } else if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            printUsage();
            return 0;
        } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
            // A lone "-" does not get here; it is taken as a level's path.
            std::fprintf(stderr, "levelcheck: unknown option %s\n", argv[i]);
            printUsage();
            return 2;
        } else {
            levels.push_back(argv[i]);
        }
    }
    // --preview names a single output file, so it demands exactly one level and excludes
    // --preview-dir.
    if (levels.empty() || (previewFile && (previewDir || levels.size() != 1))) {
        printUsage();
        return 2;
    }
    // A level with problems whose preview also fails is counted twice; that is harmless, because
    // the exit code asks just whether the count is zero.
    int troubled = 0;
    for (const char* path : levels) {
        // A game folder has no single level to draw, so the preview options do not apply to it.
        if (isAssetList(path)) {
            if (!reportGameFolder(path)) ++troubled;
            continue;
        }
        LevelCheck check = checkLevelFile(path);
        for (const LevelProblem& problem : check.problems) {
            std::printf("%s\n", formatLevelProblem(path, problem).c_str());
        }
        if (check.opened) {
            int bricks = static_cast<int>(check.bricks.size());
            int problems = static_cast<int>(check.problems.size());
            std::printf("%s: %d %s (%d breakable), ", path, bricks,
                        bricks == 1 ? "brick" : "bricks", countBreakable(check));
            if (problems == 0)
                std::printf("ok\n");
            else
                std::printf("%d %s\n", problems, problems == 1 ? "problem" : "problems");
        }
        // Counted before the preview step, and a flawed level is still drawn: the picture shows
        // where its bad bricks are.
        if (!check.problems.empty()) ++troubled;
        if (!check.opened) continue;
        std::string preview;
        if (previewFile) preview = previewFile;
        // Keeps the file's name without folder or extension: levels/one.txt with --preview-dir out
        // becomes out/one.png.
        if (previewDir) {
            preview = (std::filesystem::path(previewDir) /
                       (std::filesystem::path(path).stem().string() + ".png"))
                          .string();
        }
        // Without a preview option the path stays empty and nothing is drawn. A failed write does
        // not stop the remaining levels from being checked.
        if (!preview.empty() && !writeLevelPreview(preview.c_str(), check)) {
            std::fprintf(stderr, "levelcheck: cannot write %s\n", preview.c_str());
            ++troubled;
        }
    }
    return troubled ? 1 : 0;
}
