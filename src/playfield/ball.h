#pragma once
#include "playfield/ball_record.h"
#include "playfield/sweep.h"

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
