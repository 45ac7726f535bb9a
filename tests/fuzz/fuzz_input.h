#pragma once
// The readers take file names, so every fuzz input is written to a file in a
// private folder, in memory when /dev/shm is there. Scores.ini is read from
// the working directory: the totals fuzzer enters the folder, so give it
// corpus folders by absolute path.

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "reader_checks.h"

inline std::string& fuzzFolder() {
    static std::string folder;
    return folder;
}

inline void removeFuzzFolder() {
    std::string command = "rm -rf '" + fuzzFolder() + "'";
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "could not remove %s\n", fuzzFolder().c_str());
}

inline const std::string& makeFuzzFolder() {
    if (!fuzzFolder().empty()) return fuzzFolder();
    const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/quorvex-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        std::perror("quorvex fuzz folder");
        std::abort();
    }
    fuzzFolder() = pattern;
    std::atexit(removeFuzzFolder);
    return fuzzFolder();
}

// Writes the input to `name` in the fuzz folder and returns its full path.
inline const char* writeFuzzInput(const char* name, const uint8_t* data, size_t size) {
    static std::string path;
    path = makeFuzzFolder() + "/" + name;
    if (!writeWholeFile(path.c_str(), data, size)) {
        std::perror(path.c_str());
        std::abort();
    }
    return path.c_str();
}

// A broken promise is a crash for the fuzzer, with the reason on stderr.
inline void requireSound(const std::string& fault) {
    if (fault.empty()) return;
    std::fprintf(stderr, "broken promise: %s\n", fault.c_str());
    std::abort();
}
