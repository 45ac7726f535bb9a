#pragma once
// A fresh folder for one test, made the working directory while it lives
// (the game reads and writes its files in the working directory).

#include <string>

struct TempDir {
    std::string path;
    std::string previous;
    TempDir();
    ~TempDir();
    // Writes a file relative to the folder, creating subfolders.
    std::string write(const std::string& name, const std::string& contents) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;
};
