// Writes the default pictures and sounds into a game folder, under the names
// the asset manifest gives their slots, and the game's icon. The output is the
// same on every run.
//   gen_assets SETTING_INI GAME_DIR ICON_PNG

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pictures.h"
#include "sounds.h"

namespace {
bool makeParent(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    return !error;
}

// One section of the manifest: a count, then that many names.
bool readSection(std::ifstream& manifest, std::vector<std::string>* names) {
    int count = 0;
    if (!(manifest >> count) || count < 0) return false;
    names->resize(static_cast<size_t>(count));
    for (std::string& name : *names) {
        if (!(manifest >> name)) return false;
    }
    return true;
}

bool write(const std::string& path, bool written) {
    if (!written) std::fprintf(stderr, "gen_assets: cannot write %s\n", path.c_str());
    return written;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: gen_assets SETTING_INI GAME_DIR ICON_PNG\n");
        return 2;
    }
    std::ifstream manifest(argv[1]);
    std::vector<std::string> pictures, sounds;
    if (!readSection(manifest, &pictures) || !readSection(manifest, &sounds)) {
        std::fprintf(stderr, "gen_assets: %s has no picture and sound sections\n", argv[1]);
        return 2;
    }
    // The icon is the last layout and has no slot.
    if (pictures.size() != PICTURE_COUNT - 1 || sounds.size() != SOUND_COUNT) {
        std::fprintf(stderr,
                     "gen_assets: %s names %zu pictures and %zu sounds; %d and %d are made\n",
                     argv[1], pictures.size(), sounds.size(), PICTURE_COUNT - 1, SOUND_COUNT);
        return 2;
    }
    std::string gameDir = argv[2];
    int failures = 0;
    for (int i = 0; i < PICTURE_COUNT; ++i) {
        const PictureLayout& layout = pictureLayouts[i];
        bool icon = layout.kind == PictureIcon;
        std::string path = icon ? std::string(argv[3]) : gameDir + "/" + pictures[i];
        Image image = paintPicture(layout);
        failures += !write(path, makeParent(path) && (icon ? writePng(path.c_str(), image)
                                                           : writeBmp(path.c_str(), image)));
    }
    for (int slot = 0; slot < SOUND_COUNT; ++slot) {
        std::string path = gameDir + "/" + sounds[slot];
        failures += !write(
            path, makeParent(path) && writeWav(path.c_str(), synthesiseSound(slot), SOUND_RATE));
    }
    return failures ? 1 : 0;
}
