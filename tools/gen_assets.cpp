// Writes the default pictures and sounds into a game folder, and the game's
// icon. The output is the same on every run.
//   gen_assets GAME_DIR ICON_PNG

#include <cstdio>
#include <filesystem>
#include <string>

#include "pictures.h"
#include "sounds.h"

namespace {
bool makeParent(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    return !error;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gen_assets GAME_DIR ICON_PNG\n");
        return 2;
    }
    std::string gameDir = argv[1];
    int failures = 0;
    for (const PictureLayout& layout : pictureLayouts) {
        bool icon = layout.kind == PictureIcon;
        std::string path = icon ? std::string(argv[2]) : gameDir + "/" + layout.name;
        Image image = paintPicture(layout);
        bool ok = makeParent(path) &&
                  (icon ? writePng(path.c_str(), image) : writeBmp(path.c_str(), image));
        if (!ok) {
            std::fprintf(stderr, "gen_assets: cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    for (int slot = 0; slot < SOUND_COUNT; ++slot) {
        std::string path = gameDir + "/" + soundNames[slot];
        if (!makeParent(path) || !writeWav(path.c_str(), synthesiseSound(slot), SOUND_RATE)) {
            std::fprintf(stderr, "gen_assets: cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
