#pragma once
// Checks a whole game folder from its asset list: every picture, sound and
// level that Setting.ini names exists and reads with the game's own readers,
// and the list has what the game plays.

#include <string>
#include <vector>

struct FolderCheck {
    bool opened;
    int pictures, sounds, levels;       // names listed in each section
    std::vector<std::string> problems;  // each a line to print
};

// Names in the list are relative to the folder that holds it.
FolderCheck checkGameFolder(const char* manifestPath);
