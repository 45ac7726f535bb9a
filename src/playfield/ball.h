#pragma once
#include "playfield/ball_record.h"
#include "playfield/sweep.h"

struct Playfield;

void addBall(Playfield& pf, float x, float y, float angle, float speed, float spriteOffsetX,
             float spriteOffsetY);
void updateRimPoints(Playfield& pf);
void syncBallSprites(Playfield& pf);
// What one update of a ball did that the game's rules weigh (game/rules.h).
struct BallReport {
    bool brickDamaged;  // its hit cost a brick one of its hits
    bool brickBroken;   // its hit destroyed a brick
    // It fell below the playfield and rests on the paddle again, not launched.
    bool lost;
};
BallReport updateBall(Playfield& pf, int index);

// The hit a ball answers when its stored rim points move by (dx, dy) among
// the segments; see answerOf.
bool sweepBall(const SegmentTable& segments, const Ball& ball, float dx, float dy, BallHit* answer);
