/*
 * Creates a uniquely named folder, makes it the working directory, and on destruction restores the
 * previous one and deletes the folder with its contents.
 */
#include "temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

TempDir::TempDir() {
    // A fresh folder of its own, like mkdtemp, on every platform.
    std::random_device entropy;
    std::filesystem::path folder;
    // create_directory returns false for a folder that already exists, so a name in use leads to
    // another draw.
    do {
        folder = std::filesystem::temp_directory_path() /
                 ("quorvex-test-" + std::to_string(entropy() % 1000000000u));
    } while (!std::filesystem::create_directory(folder));
    path = folder.string();
    previous = std::filesystem::current_path().string();
    std::filesystem::current_path(path);
}

// Leaves the folder before deleting it, as Windows refuses to remove a current directory. Deletion
// errors are ignored.
TempDir::~TempDir() {
    std::filesystem::current_path(previous);
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::string TempDir::write(const std::string& name, const std::string& contents) const {
    std::filesystem::path full = std::filesystem::path(path) / name;
    std::filesystem::create_directories(full.parent_path());
    // The temporary stream closes at the end of this statement, before the path is returned.
    std::ofstream(full, std::ios::binary) << contents;
    return full.string();
}

std::string TempDir::read(const std::string& name) const {
    std::ifstream in(std::filesystem::path(path) / name, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

bool TempDir::exists(const std::string& name) const {
    return std::filesystem::exists(std::filesystem::path(path) / name);
}
