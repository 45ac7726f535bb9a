#include "assets/manifest.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "assets/sound.h"
#include "assets/textures.h"
#include "core/game_state.h"
#include "platform/services.h"
#include "platform/text_file.h"

char levelFiles[MAX_LEVELS][MAX_NAME];

namespace {
std::string playerLevel;
bool playerLevelTaken;

// True when the player's level can be played: it is placed first in the list.
bool takePlayerLevel() {
    if (playerLevel.empty()) return false;
    std::string refusal;
    if (playerLevel.size() >= MAX_NAME) {
        refusal = "its path is longer than " + std::to_string(MAX_NAME - 1) + " characters.";
    } else if (FILE* level = openTextFile(playerLevel.c_str())) {
        std::fclose(level);
        return true;
    } else {
        refusal = "it cannot be opened.";
    }
    std::string text = "The level file " + playerLevel + " cannot be played: " + refusal +
                       "\nThe game's own levels are played instead.";
    showMessageBox("Error", text.c_str());
    return false;
}

// Reads one count; false when the file ends or holds no number there. Read
// wide, so that a count past the int range is not taken for a negative one.
bool readCount(FILE* file, long long* count) {
    return std::fscanf(file, "%lld", count) == 1;
}

// With no level list "New game" has nothing to load; say so at once, naming
// what is missing.
void reportNoLevels(const char* path, bool countRead, long long count) {
    char text[512];
    if (!countRead) {
        std::snprintf(text, sizeof text,
                      "%s has no level list: after the sounds there is no level count.", path);
    } else if (count <= 0) {
        std::snprintf(text, sizeof text, "%s has no level list: the level count is %lld.", path,
                      count);
    } else {
        std::snprintf(text, sizeof text,
                      "%s has no level list: the level count is %lld, but no level names follow.",
                      path, count);
    }
    reportFault("Error", text, text);
}

// Reads one name of at most 255 characters. A longer name is read to its end
// (into `whole`) and refused, so the sections after it stay in step.
bool readName(FILE* file, char name[MAX_NAME], bool* fits, std::string* whole) {
    if (std::fscanf(file, "%255s", name) != 1) return false;
    int next = std::fgetc(file);
    *fits = true;
    if (next != EOF && !std::isspace(next)) {
        *fits = false;
        *whole = name;
        // Enough of it to be recognised in a box.
        constexpr size_t SHOWN = 1024;
        bool cut = false;
        while (next != EOF && !std::isspace(next)) {
            if (whole->size() < SHOWN)
                *whole += static_cast<char>(next);
            else
                cut = true;
            next = std::fgetc(file);
        }
        if (cut) *whole += "...";
    }
    return true;
}

// More pictures or sounds than the game has slots for: a count that cannot be
// meant, and its section then runs on into the names after it.
void checkSlotCount(const char* path, int section, long long count) {
    const int slots[2] = {MAX_TEXTURES - 1, MAX_SOUNDS};
    if (section > 1 || count <= slots[section]) return;
    char text[256];
    std::snprintf(text, sizeof text, "%s lists %lld %s; the game has room for %d.", path, count,
                  section == 0 ? "pictures" : "sounds", slots[section]);
    reportFault("Error", text, text);
}
}  // namespace

void loadAssetManifest(const char* path) {
    FILE* file = openTextFile(path);
    if (!file) {
        showMessageBox("Error", "File Setting.ini not found");
        requestQuit();
        return;
    }
    static const char* const sectionNames[3] = {"texture", "sound", "level"};
    // One box for all that is wrong in the file and the files it names.
    beginFaultGroup(path);
    int storedLevels = 0;
    bool levelCountRead = false;
    long long levelCount = 0;
    // Textures, sounds, levels; a manifest that ends early keeps what it has read.
    for (int section = 0; section < 3; ++section) {
        long long count = 0;
        if (!readCount(file, &count)) break;
        if (section == 2) {
            levelCountRead = true;
            levelCount = count;
        }
        if (section == 2 && count > MAX_LEVELS) count = MAX_LEVELS;
        checkSlotCount(path, section, count);
        char name[MAX_NAME];
        bool fits = true;
        std::string whole;
        for (long long i = 0; i < count && readName(file, name, &fits, &whole); ++i) {
            if (!fits) {
                std::fprintf(stderr, "Quorvex: %s name too long in %s\n", sectionNames[section],
                             path);
                // A picture or a sound keeps its slot, so the ones after it
                // keep theirs.
                const char* why = "The name is longer than 255 characters";
                if (section == 0) loadTexture(whole.c_str(), why);
                if (section == 1) loadSound(whole.c_str(), why);
                continue;
            }
            if (section == 0)
                loadTexture(name);
            else if (section == 1)
                loadSound(name);
            else
                std::memcpy(levelFiles[storedLevels++], name, MAX_NAME);
        }
    }
    std::fclose(file);
    playerLevelTaken = takePlayerLevel();
    if (playerLevelTaken) {
        std::memcpy(levelFiles[0], playerLevel.c_str(), playerLevel.size() + 1);
        if (storedLevels == 0) storedLevels = 1;
    }
    gameState.levelCount = storedLevels;
    if (storedLevels == 0) reportNoLevels(path, levelCountRead, levelCount);
    endFaultGroup();
}

void usePlayerLevel(const char* path) {
    playerLevel = path ? path : "";
    playerLevelTaken = false;
}

const char* startUpLevel() {
    return playerLevelTaken ? playerLevel.c_str() : "Levels/Level_01.lvl";
}
