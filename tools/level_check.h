#pragma once
// Finds the mistakes that make a level file unplayable or different from what
// its designer meant. Reads files with the game's own level reader.

#include <cstdio>
#include <string>
#include <vector>

#include "playfield/geometry.h"
#include "playfield/level_format.h"

struct LevelProblem {
    int record;  // 1 for the first brick, 0 for the count or the file as a whole
    std::string message;
};

struct LevelCheck {
    bool opened;
    int declaredCount;
    std::vector<LevelRecord> bricks;  // every record that could be read
    std::vector<int> flawed;          // 1 for each brick that has a problem, by index
    std::vector<LevelProblem> problems;
};

// Every check runs on a stream: a file's (the levelcheck tool) or a text's
// (the browser's level editor), so both give the same verdict.
LevelCheck checkLevelStream(FILE* file);
LevelCheck checkLevelFile(const char* path);
LevelCheck checkLevelText(const std::string& text);
int countBreakable(const LevelCheck& check);
// "path: record 3: message", or "path: message" for the file as a whole.
std::string formatLevelProblem(const char* path, const LevelProblem& problem);

// A picture of the level on an 800 x 600 screen: the walls, the HUD bar, the
// bricks in their type colours (flawed ones outlined in red), paddle and ball.
bool writeLevelPreview(const char* pngPath, const LevelCheck& check);
