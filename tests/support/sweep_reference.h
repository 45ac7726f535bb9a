#pragma once
// The ball's answer found the plain way: every rim path against every segment,
// every hit listed. Kept to check the game's sweep against.

#include "playfield/ball.h"

bool sweepBallReference(const SegmentTable& segments, const Ball& ball, float dx, float dy,
                        BallHit* answer);
