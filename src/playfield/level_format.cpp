/*
 * Reads the numbers of a level file and tells a file that ended early from one with bad text. Both
 * readers pass fscanf's result through statusOf, so they judge failures alike.
 */
#include "playfield/level_format.h"

#include <cmath>

#include "playfield/geometry.h"

namespace {
LevelReadStatus statusOf(FILE* file, int converted, int wanted) {
    // Tested before feof, because a last number with no newline after it also sets the end-of-file
    // flag.
    if (converted == wanted) return LevelReadOk;
    if (converted == EOF || std::feof(file)) return LevelReadEnd;
    return LevelReadMalformed;
}
}  // namespace

// At x = 1.08 the box starts at 0.995 and counts as inside; at 1.09 it starts at 1.005 and does
// not.
bool isBrickInPlayfield(float x, float y) {
    return x - BRICK_HALF_WIDTH < PLAYFIELD_RIGHT && x + BRICK_HALF_WIDTH > PLAYFIELD_LEFT &&
           y - BRICK_HALF_HEIGHT < PLAYFIELD_TOP && y + BRICK_HALF_HEIGHT > PLAYFIELD_BOTTOM;
}

LevelReadStatus readLevelCount(FILE* file, long long* count) {
    return statusOf(file, std::fscanf(file, "%lld", count), 1);
}

LevelReadStatus readLevelRecord(FILE* file, LevelRecord* record) {
    LevelReadStatus status = statusOf(
        file,
        std::fscanf(file, "%f %f %d %d", &record->x, &record->y, &record->hits, &record->type), 4);
    // %f also accepts "nan" and "inf", so a full conversion is not enough.
    if (status == LevelReadOk && !(std::isfinite(record->x) && std::isfinite(record->y))) {
        return LevelReadMalformed;
    }
    return status;
}

const char* describeLevelReadStatus(LevelReadStatus status) {
    switch (status) {
        case LevelReadOk:
            return "ok";
        case LevelReadEnd:
            return "the file ends before this record";
        case LevelReadMalformed:
            return "a number is malformed";
    }
    return "unknown";
}
