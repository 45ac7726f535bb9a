// Holds a Setting.ini to the slot catalogue (playfield/catalogue.h): its
// first section names one picture for each texture slot and its second one
// sound for each sound slot, in slot order, under the catalogue's default
// files. The build runs it on data/Setting.ini, so a slot added to one and not
// the other stops the build with the line to fix.
//   manifest_check SETTING_INI
// Exits 0 when they agree, 1 (one line on standard error for each fault) when
// they do not, 2 when the file cannot be read.

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "playfield/kinds.h"

namespace {
#define QUORVEX_PICTURE_FILE(name, frames, file, ...) file,
const char* const pictureFiles[] = {QUORVEX_PICTURE_SLOTS(QUORVEX_PICTURE_FILE)};
#undef QUORVEX_PICTURE_FILE
#define QUORVEX_SOUND_FILE(name, file, ...) file,
const char* const soundFiles[] = {QUORVEX_SOUND_SLOTS(QUORVEX_SOUND_FILE)};
#undef QUORVEX_SOUND_FILE
static_assert(std::size(pictureFiles) == TEXTURE_SLOT_COUNT - 1);
static_assert(std::size(soundFiles) == SOUND_SLOT_COUNT);

// One counted section against the catalogue's files for it; the faults found.
int checkSection(const char* manifest, std::ifstream& in, const char* what,
                 const char* const* files, int expected) {
    int count = 0;
    if (!(in >> count)) {
        std::fprintf(stderr, "%s: no count of %ss\n", manifest, what);
        return 1;
    }
    int faults = 0;
    if (count != expected) {
        std::fprintf(stderr, "%s: %d %ss named; the catalogue has %d slots\n", manifest, count,
                     what, expected);
        ++faults;
    }
    for (int i = 0; i < count; ++i) {
        std::string name;
        if (!(in >> name)) {
            std::fprintf(stderr, "%s: ends inside the %ss, after %d of %d\n", manifest, what, i,
                         count);
            return faults + 1;
        }
        if (i < expected && name != files[i]) {
            std::fprintf(stderr, "%s: %s %d is %s; the catalogue's slot has %s\n", manifest, what,
                         i + 1, name.c_str(), files[i]);
            ++faults;
        }
    }
    return faults;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: manifest_check SETTING_INI\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "manifest_check: cannot read %s\n", argv[1]);
        return 2;
    }
    int faults = checkSection(argv[1], in, "picture", pictureFiles, TEXTURE_SLOT_COUNT - 1);
    if (faults == 0) faults += checkSection(argv[1], in, "sound", soundFiles, SOUND_SLOT_COUNT);
    return faults == 0 ? 0 : 1;
}
