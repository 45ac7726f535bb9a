#pragma once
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
// Every hit and every capsule keeps the speed within these.
constexpr float BALL_MIN_SPEED = 0.5f;
constexpr float BALL_MAX_SPEED = 4.0f;
extern EntityTable<Ball, MAX_BALLS> balls;

void addBall(float x, float y, float angle, float speed, float spriteOffsetX, float spriteOffsetY);
void updateRimPoints();
void syncBallSprites();
enum BallOutcome {
    BallInPlay,
    // The ball was lost with no life left: the game layer starts over. The
    // tables are left as they are.
    BallGameOver,
};
BallOutcome updateBall(int index);

// The hit a ball answers when its stored rim points move by (dx, dy); see
// answerOf.
bool sweepBall(const Ball& ball, float dx, float dy, BallHit* answer);
// Adds to the score, the points toward the next life and the all-time total.
void addPoints(int points);
