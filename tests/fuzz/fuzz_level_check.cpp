// The level checker on a level's text, as the browser's editor and a shared
// link use it: it survives any input, and gives the verdict it gives the same
// bytes read from a file, as the levelcheck tool reads them.
#include <string>

#include "fuzz_input.h"
#include "level_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    LevelCheck fromText = checkLevelText(text);
    LevelCheck fromFile = checkLevelFile(writeFuzzInput("level.lvl", data, size));
    bool same =
        fromText.opened == fromFile.opened && fromText.declaredCount == fromFile.declaredCount &&
        fromText.bricks.size() == fromFile.bricks.size() && fromText.flawed == fromFile.flawed &&
        fromText.problems.size() == fromFile.problems.size();
    for (size_t i = 0; same && i < fromText.problems.size(); ++i) {
        same = fromText.problems[i].record == fromFile.problems[i].record &&
               fromText.problems[i].message == fromFile.problems[i].message;
    }
    if (!same) __builtin_trap();
    return 0;
}
