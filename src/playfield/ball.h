#pragma once
#include "playfield/ball_record.h"
#include "playfield/sweep.h"

struct Playfield;

void addBall(Playfield& pf, float x, float y, float angle, float speed, float spriteOffsetX,
             float spriteOffsetY);
void updateRimPoints(Playfield& pf);
void syncBallSprites(Playfield& pf);
enum BallOutcome {
    BallInPlay,
    // The ball was lost with no life left: the game layer starts over. The
    // tables are left as they are.
    BallGameOver,
};
BallOutcome updateBall(Playfield& pf, int index);

// The hit a ball answers when its stored rim points move by (dx, dy) among
// the segments; see answerOf.
bool sweepBall(const SegmentTable& segments, const Ball& ball, float dx, float dy, BallHit* answer);
