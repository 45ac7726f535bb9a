#include "game/options.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "assets/sound.h"
#include "game/captions.h"
#include "platform/files.h"
#include "platform/text_file.h"

namespace {
// Enough for every choice there is; the rest of a huge file is not read.
constexpr int MAX_TOKENS = 256;

bool sameWord(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        char x = *a >= 'a' && *a <= 'z' ? static_cast<char>(*a - 32) : *a;
        char y = *b >= 'a' && *b <= 'z' ? static_cast<char>(*b - 32) : *b;
        if (x != y) return false;
    }
    return *a == *b;
}
}  // namespace

bool readSoundOption(const char* path) {
    FILE* file = openTextFile(path);
    if (!file) return true;
    bool soundOn = true;
    char name[64], value[64];
    for (int token = 0; token < MAX_TOKENS && std::fscanf(file, "%63s", name) == 1; ++token) {
        if (!sameWord(name, "Sound")) continue;
        if (std::fscanf(file, "%63s", value) != 1) break;
        ++token;
        if (sameWord(value, "on")) soundOn = true;
        if (sameWord(value, "off")) soundOn = false;
    }
    std::fclose(file);
    return soundOn;
}

void readOptions() {
    setSoundMuted(!readSoundOption(OPTIONS_FILE));
}

bool writeOptions() {
    std::string target = resolveFileLink(OPTIONS_FILE);
    // Under the lock every writer takes: the browser's tabs each keep a copy
    // of the lasting files, and the lock brings this one up to date first.
    std::string lockPath = target + ".lock";
    FileLock lock;
    bool locked = lockFile(lockPath.c_str(), &lock);
    const char* text = soundMuted() ? "Sound off\n" : "Sound on\n";
    bool saved = isFileWritable(target.c_str()) &&
                 replaceFileAtomically(target.c_str(), text, std::strlen(text));
    if (saved && locked) removeStaleTemporaries(target.c_str());
    unlockFile(&lock);
    if (!saved)
        std::fprintf(stderr, "Quorvex: could not save the sound choice to %s\n", target.c_str());
    return saved;
}

void toggleSound() {
    setSoundMuted(!soundMuted());
    writeOptions();
    showSoundCaption(!soundMuted());
}
