#pragma once
// One number for everything a run's outcome depends on: the score and lives,
// the level, the ball, the paddle, the bricks, the bonuses, the sparks, the
// random state and the menu. Two runs that agree on it have played alike.

#include <cstdint>

uint64_t gameStateHash();
