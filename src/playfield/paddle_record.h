#pragma once
// The paddle's record and table without its rules.
#include "playfield/entity_table.h"

struct Paddle {
    float x, y;
    float width, height;
    int segment;
    float spriteOffsetX, spriteOffsetY;
    int sprite;
    float lastX;
};

constexpr int MAX_PADDLES = 4;
using PaddleTable = EntityTable<Paddle, MAX_PADDLES>;
