#pragma once
// The game's rules over what the playfield reports: the points, the lives,
// the totals' share of this run and the end of the level list. The playfield
// only says what happened (a brick damaged or broken, a ball lost, bonuses
// caught); the game decides what that is worth.

#include "playfield/ball.h"

// Weighs one ball's update: a damaging hit 1 point, a broken brick 4 and a
// brick on the totals, a lost ball a life, and an extra life for every 1000
// points (what is over goes too). False when the ball took the last life: the
// game is over, and no extra life is granted.
bool scoreBallUpdate(const BallReport& report);
// 10 points for each bonus the paddle caught.
void scoreCaughtBonuses(int caught);
// Adds to the score, the points toward the next life and the all-time total.
void addPoints(int points);
// Raises the all-time totals and this run's share of them.
void addToTotals(int points, int bricks);
// True once the level just finished was the last of the list.
bool levelListExhausted();
