/*
 * Raises the score, extra-life progress and running totals in one call.
 */
#include "playfield/points.h"

#include "core/game_state.h"

void addPoints(int points) {
    gameState.score += points;
    gameState.extraLifeScore += points;
    addToTotals(points, 0);
}
