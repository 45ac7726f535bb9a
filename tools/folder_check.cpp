/*
 * Walks an asset list once, front to back through one open stream: pictures, then sounds, then
 * levels. Each section is read whole, its count is compared with what the game fills or plays, and
 * the names read are then tried with the reader for their kind. Findings from all steps go into
 * one list of printable lines, so a bad asset does not end the check. A section whose count cannot
 * be read does, because nothing tells where the next one starts.
 */
#include "folder_check.h"

#include <cstdio>
#include <filesystem>

#include "assets/bmp.h"
#include "assets/manifest.h"
#include "assets/wav.h"
#include "level_check.h"
#include "platform/text_file.h"
#include "playfield/kinds.h"
#include "reader_messages.h"

namespace {
struct Section {
    const char* what;  // "picture", "sound", "level"
    int slots;         // what the game fills, or MAX_LEVELS for the level list
};

// The game's own way of reading the list: a count, then that many names.
bool readSection(FILE* file, long long* count, std::vector<std::string>* names) {
    // False means only that no count could be read. Too few names still give true, and the caller
    // compares the sizes.
    if (std::fscanf(file, "%lld", count) != 1) return false;
    // The scan width leaves a byte for the terminator, so MAX_NAME must be at least 256.
    char name[MAX_NAME];
    for (long long i = 0; i < *count && std::fscanf(file, "%255s", name) == 1; ++i) {
        names->push_back(name);
    }
    return true;
}

std::string plural(long long n, const char* word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// Empty when the file reads, else why not.
std::string readProblem(int section, const std::string& path, std::vector<std::string>* lines) {
    if (section == 0) {
        RgbImage image;
        // The result is dropped on purpose, so that a message left by an earlier read is not
        // reported as this picture's.
        takeReaderMessage();
        if (readBmpImage(path.c_str(), &image)) return "";
        std::string message = takeReaderMessage();
        // The line names the file already.
        if (message.compare(0, path.size() + 2, path + ": ") == 0)
            message.erase(0, path.size() + 2);
        return message;
    }
    if (section == 1) {
        WavSound sound;
        std::string why;
        if (readWavSound(path.c_str(), &sound, &why)) return "";
        return why;
    }
    LevelCheck check = checkLevelFile(path.c_str());
    if (!check.opened) return "cannot be opened";
    // Level problems go straight to the output, each with its path. The empty return then keeps
    // the caller from adding a second line.
    for (const LevelProblem& problem : check.problems) {
        lines->push_back(formatLevelProblem(path.c_str(), problem));
    }
    return "";
}
}  // namespace

FolderCheck checkGameFolder(const char* manifestPath) {
    FolderCheck check = {};
    FILE* file = openTextFile(manifestPath);
    if (!file) {
        check.problems.push_back(std::string(manifestPath) + ": cannot be opened");
        return check;
    }
    check.opened = true;
    // For "game/Setting.ini" this is "game". For a bare "Setting.ini" it is empty, and the names
    // are then taken from the current folder.
    std::filesystem::path folder = std::filesystem::path(manifestPath).parent_path();
    // The order here is the order in the file, and the index also picks the reader in readProblem
    // and the total in counts.
    const Section sections[3] = {
        {"picture", TEXTURE_SLOT_COUNT - 1}, {"sound", SOUND_SLOT_COUNT}, {"level", MAX_LEVELS}};
    int* counts[3] = {&check.pictures, &check.sounds, &check.levels};
    std::string list = manifestPath;
    for (int section = 0; section < 3; ++section) {
        const Section& s = sections[section];
        long long count = 0;
        std::vector<std::string> names;
        if (!readSection(file, &count, &names)) {
            check.problems.push_back(list + ": the " + s.what + " section is missing");
            break;
        }
        *counts[section] = static_cast<int>(names.size());
        // Any word passes as a name, so names run short only where the file ends.
        if (static_cast<long long>(names.size()) < count) {
            check.problems.push_back(
                list + ": the " + s.what + " count is " + std::to_string(count) + ", but only " +
                plural(static_cast<long long>(names.size()), "name") + " follow");
        }
        // Pictures and sounds belong to slots by position, so too many is reported as well as too
        // few.
        if (section < 2 && static_cast<int>(names.size()) != s.slots) {
            check.problems.push_back(list + ": " + plural(names.size(), s.what) +
                                     " listed; the game fills " + std::to_string(s.slots) + " " +
                                     s.what + " slots, in order");
        }
        if (section == 2 && names.empty()) {
            check.problems.push_back(list +
                                     ": no level is listed: \"New game\" has nothing to load");
        }
        if (section == 2 && static_cast<int>(names.size()) > MAX_LEVELS) {
            std::string unplayed = names[MAX_LEVELS];
            for (size_t i = MAX_LEVELS + 1; i < names.size(); ++i) unplayed += ", " + names[i];
            check.problems.push_back(list + ": " + plural(names.size(), "level") +
                                     " listed, but only the first " + std::to_string(MAX_LEVELS) +
                                     " are played; never played: " + unplayed);
        }
        for (size_t i = 0; i < names.size(); ++i) {
            std::string path = (folder / names[i]).string();
            std::string problem = readProblem(section, path, &check.problems);
            if (!problem.empty()) {
                check.problems.push_back(list + ": " + s.what + " " + std::to_string(i + 1) + " " +
                                         names[i] + ": " + problem);
            }
        }
    }
    std::fclose(file);
    return check;
}
