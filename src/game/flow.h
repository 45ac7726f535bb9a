#pragma once
// Restarting a game, finishing levels and what a left-button press does.

#include "playfield/game_hooks.h"  // resetGame and startNewGame, which the ball calls on game over

// Empties the seven playfield tables, zeroing their records.
void clearPlayfield();
void setScoreAndLives(int score, int lives);
void checkLevelComplete();
void onLeftButtonDown();
