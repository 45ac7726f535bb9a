// Writes the default pictures and sounds into a game folder, and the game's
// icons into an icon theme folder (hicolor/<size>/apps/quorvex.png and
// hicolor/scalable/apps/quorvex.svg). The output is the same on every run.
//   gen_assets GAME_DIR ICON_DIR

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "pictures.h"
#include "sounds.h"

namespace {
bool makeParent(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    return !error;
}

bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    return out.write(text.data(), static_cast<std::streamsize>(text.size())) && out.flush();
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gen_assets GAME_DIR ICON_DIR\n");
        return 2;
    }
    std::string gameDir = argv[1];
    std::string iconDir = std::string(argv[2]) + "/hicolor/";
    int failures = 0;
    auto report = [&failures](bool ok, const std::string& path) {
        if (ok) return;
        std::fprintf(stderr, "gen_assets: cannot write %s\n", path.c_str());
        ++failures;
    };
    for (const PictureLayout& layout : pictureLayouts) {
        if (layout.kind == PictureIcon) continue;
        std::string path = gameDir + "/" + layout.name;
        report(makeParent(path) && writeBmp(path.c_str(), paintPicture(layout)), path);
    }
    for (int size : ICON_SIZES) {
        std::string side = std::to_string(size);
        std::string path = iconDir + side + "x" + side + "/apps/quorvex.png";
        report(makeParent(path) && writePng(path.c_str(), paintPicture(iconLayout(size))), path);
    }
    std::string svgPath = iconDir + "scalable/apps/quorvex.svg";
    report(makeParent(svgPath) && writeText(svgPath, iconSvg()), svgPath);
    for (int slot = 0; slot < SOUND_COUNT; ++slot) {
        std::string path = gameDir + "/" + soundNames[slot];
        report(makeParent(path) && writeWav(path.c_str(), synthesiseSound(slot), SOUND_RATE), path);
    }
    return failures ? 1 : 0;
}
