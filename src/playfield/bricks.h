#pragma once
#include "playfield/entity_table.h"

struct Brick {
    float x, y;
    float wobbleX, wobbleY;
    float wobbleSpeedX, wobbleSpeedY;
    int segments[4];  // left, right, top, bottom
    int hits;
    int sprite;
    int type;  // a BrickType
};

constexpr int MAX_BRICKS = 256;
extern EntityTable<Brick, MAX_BRICKS> bricks;

// Brick b owns segments 4b .. 4b + 3 and sprite b. Returns false (nothing
// added) when the brick, segment or sprite table has no room, or the type is
// not a BrickType.
bool addBrick(float x, float y, int hits, int type);
void seedBrickWobble();
void updateBrickWobble();
int findBrickBySegment(int segmentIndex);
void removeBrick(int index);
void countBricksLeft();
