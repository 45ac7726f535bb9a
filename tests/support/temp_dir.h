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

// A device, which every reader of outside input must refuse as not a regular
// file. (Windows has no FIFO a test can make without the Win32 API; its
// readers' tests go without that case.)
#ifdef _WIN32
constexpr const char* DEVICE_PATH = "NUL";
#else
constexpr const char* DEVICE_PATH = "/dev/zero";
#endif
