// Writes the default pictures and sounds into a game folder, under the names
// the asset manifest gives their slots, and the game's icons into an icon
// theme folder (hicolor/<size>/apps/quorvex.png and
// hicolor/scalable/apps/quorvex.svg). The output is the same on every run.
//   gen_assets SETTING_INI GAME_DIR ICON_DIR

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

bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    return out.write(text.data(), static_cast<std::streamsize>(text.size())) && out.flush();
}

bool write(const std::string& path, bool written) {
    if (!written) std::fprintf(stderr, "gen_assets: cannot write %s\n", path.c_str());
    return written;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: gen_assets SETTING_INI GAME_DIR ICON_DIR\n");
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
    std::string iconDir = std::string(argv[3]) + "/hicolor/";
    int failures = 0;
    for (int i = 0; i < PICTURE_COUNT - 1; ++i) {
        std::string path = gameDir + "/" + pictures[i];
        failures += !write(
            path, makeParent(path) && writeBmp(path.c_str(), paintPicture(pictureLayouts[i])));
    }
    for (int size : ICON_SIZES) {
        std::string side = std::to_string(size);
        std::string path = iconDir + side + "x" + side + "/apps/quorvex.png";
        failures += !write(
            path, makeParent(path) && writePng(path.c_str(), paintPicture(iconLayout(size))));
    }
    std::string svgPath = iconDir + "scalable/apps/quorvex.svg";
    failures += !write(svgPath, makeParent(svgPath) && writeText(svgPath, iconSvg()));
    for (int slot = 0; slot < SOUND_COUNT; ++slot) {
        std::string path = gameDir + "/" + sounds[slot];
        failures += !write(
            path, makeParent(path) && writeWav(path.c_str(), synthesiseSound(slot), SOUND_RATE));
    }
    return failures ? 1 : 0;
}
