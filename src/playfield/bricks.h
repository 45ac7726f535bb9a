#pragma once
#include "playfield/entity_table.h"
#include "playfield/segments.h"

struct Brick {
    float x, y;
    float wobbleX, wobbleY;
    float wobbleSpeedX, wobbleSpeedY;
    int hits;
    int type;  // a BrickType
};

constexpr int MAX_BRICKS = 256;
extern EntityTable<Brick, MAX_BRICKS> bricks;

// Where brick b's edges and picture are: the bricks come first in the segment
// and sprite tables, in brick order (playfield.h).
enum BrickEdge { EdgeLeft, EdgeRight, EdgeTop, EdgeBottom };
constexpr int brickSegment(int brick, int edge) {
    return 4 * brick + edge;
}
constexpr int brickSprite(int brick) {
    return brick;
}
// The edge as addBrick stores it: the box of 0.17 x 0.07 around the centre.
Segment brickEdge(const Brick& brick, int edge);

// Appends the brick with its four edges and its picture, so it owns the places
// above. Returns false (nothing added) when the brick, segment or sprite table
// has no room, or the type is not a BrickType.
bool addBrick(float x, float y, int hits, int type);
void seedBrickWobble();
void updateBrickWobble();
// -1 for a segment no brick owns: a wall or the paddle.
int findBrickBySegment(int segmentIndex);
void countBricksLeft();
