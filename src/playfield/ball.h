#pragma once
#include "playfield/entity_table.h"

struct RimPoint {
    float x, y;
};

struct Ball {
    float x, y;
    float dirX, dirY;  // length 0.01; velocity is dir * speed * 100
    float speed;
    int sprite;
    float spriteOffsetX, spriteOffsetY;
    RimPoint rim[8];  // clockwise from the top, radius 0.03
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

// The hit a ball answers when its stored rim points move by (dx, dy): the
// nearest hit of the highest-numbered rim point that hit anything (among equal
// distances the lowest segment index). False when no rim point hits.
struct BallHit {
    int rimPoint;
    int segment;
    float x, y;
};
bool sweepBall(const Ball& ball, float dx, float dy, BallHit* answer);
// The same answer the plain way: every path against every segment, every hit
// listed. Kept to check sweepBall against.
bool sweepBallReference(const Ball& ball, float dx, float dy, BallHit* answer);
