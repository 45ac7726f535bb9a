#pragma once
#include "playfield/brick_record.h"
#include "playfield/segments.h"

struct Playfield;

// The edge as addBrick stores it: the box of 0.17 x 0.07 around the centre.
Segment brickEdge(const Brick& brick, int edge);

// Appends the brick with its four edges and its picture, so it owns the places
// above. Returns false (nothing added) when the brick, segment or sprite table
// has no room, or the type is not a BrickType.
bool addBrick(Playfield& pf, float x, float y, int hits, int type);
void seedBrickWobble(Playfield& pf);
void updateBrickWobble(Playfield& pf);
// -1 for a segment no brick owns: a wall or the paddle.
int findBrickBySegment(const Playfield& pf, int segmentIndex);
void countBricksLeft(const Playfield& pf);
