#pragma once
// The brick's record and table, and where a brick's edges and picture lie in
// the other tables, without its rules.
#include "playfield/entity_table.h"

struct Brick {
    float x, y;
    float wobbleX, wobbleY;
    float wobbleSpeedX, wobbleSpeedY;
    int hits;
    int type;  // a BrickType
};

constexpr int MAX_BRICKS = 256;
using BrickTable = EntityTable<Brick, MAX_BRICKS>;

// Where brick b's edges and picture are: the bricks come first in the segment
// and sprite tables, in brick order (playfield.h).
enum BrickEdge { EdgeLeft, EdgeRight, EdgeTop, EdgeBottom };
constexpr int brickSegment(int brick, int edge) {
    return 4 * brick + edge;
}
constexpr int brickSprite(int brick) {
    return brick;
}
