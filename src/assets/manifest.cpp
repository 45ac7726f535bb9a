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
    showMessageBox("Error", text);
}

// Reads one name of at most 255 characters. A longer name is read to its end
// and refused, so the sections after it stay in step.
bool readName(FILE* file, char name[MAX_NAME], bool* fits) {
    if (std::fscanf(file, "%255s", name) != 1) return false;
    int next = std::fgetc(file);
    *fits = true;
    if (next != EOF && !std::isspace(next)) {
        *fits = false;
        while (next != EOF && !std::isspace(next)) next = std::fgetc(file);
    }
    return true;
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
        char name[MAX_NAME];
        bool fits = true;
        for (long long i = 0; i < count && readName(file, name, &fits); ++i) {
            if (!fits) {
                std::fprintf(stderr, "Quorvex: %s name too long in %s\n", sectionNames[section],
                             path);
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
}

void usePlayerLevel(const char* path) {
    playerLevel = path ? path : "";
    playerLevelTaken = false;
}

const char* startUpLevel() {
    return playerLevelTaken ? playerLevel.c_str() : "Levels/Level_01.lvl";
}
