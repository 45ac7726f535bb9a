// Paints the browser build's app icons, the Linux icons' painting at the
// sizes browsers ask an installable page for.
//   gen_web_icons OUTPUT_DIR

#include <cstdio>
#include <filesystem>
#include <string>

#include "pictures.h"

namespace {
constexpr int WEB_ICON_SIZES[] = {192, 512};
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_web_icons OUTPUT_DIR\n");
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(argv[1], error);
    int failures = 0;
    for (int size : WEB_ICON_SIZES) {
        std::string path = std::string(argv[1]) + "/icon-" + std::to_string(size) + ".png";
        if (writePng(path.c_str(), paintPicture(iconLayout(size)))) continue;
        std::fprintf(stderr, "gen_web_icons: cannot write %s\n", path.c_str());
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}
