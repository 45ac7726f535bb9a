#pragma once
// The ball's record and table without its rules, so what changes a ball from
// outside (a caught bonus) needs nothing of how the ball moves.
#include "playfield/entity_table.h"
#include "playfield/sweep.h"

struct Ball {
    float x, y;
    float dirX, dirY;  // length 0.01; velocity is dir * speed * 100
    float speed;
    int sprite;
    float spriteOffsetX, spriteOffsetY;
    RimPoint rim[RIM_POINTS];  // clockwise from the top, radius 0.03
    int idleBounces;  // wall and unbreakable-brick bounces since the paddle or a damaging hit
};

constexpr int MAX_BALLS = 64;
// Every hit and every bonus keeps the speed within these.
constexpr float BALL_MIN_SPEED = 0.5f;
constexpr float BALL_MAX_SPEED = 4.0f;
using BallTable = EntityTable<Ball, MAX_BALLS>;
