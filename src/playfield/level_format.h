#pragma once
// Reading level files: a brick count, then x, y, hits and type per brick, as
// whitespace-separated numbers. Shared by the game's loader and the
// levelcheck tool so both read a file the same way.

#include <cstdio>

struct LevelRecord {
    float x, y;
    int hits;
    int type;
};

enum LevelReadStatus {
    LevelReadOk,
    LevelReadEnd,        // the file ended before (or inside) the item
    LevelReadMalformed,  // text where a number belongs, or a number that is not finite
};

// The playfield holds at most this many bricks: four segments each, plus the
// paddle's and the three walls', fill the 1024 segments.
constexpr int MAX_LEVEL_BRICKS = 255;

// Whether any of the collision box of a brick centred at (x, y) lies inside
// the playfield (between the side walls, under the top wall, above its
// bottom edge), where a ball can touch it. A box that only meets an edge is
// outside.
bool isBrickInPlayfield(float x, float y);

// Read wide, so that a count past the int range is seen as too large.
LevelReadStatus readLevelCount(FILE* file, long long* count);
LevelReadStatus readLevelRecord(FILE* file, LevelRecord* record);
const char* describeLevelReadStatus(LevelReadStatus status);
