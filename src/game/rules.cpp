/*
 * Turns ball reports and caught bonuses into points, lives and totals in gameState. Points pass
 * through addPoints, which keeps the score, the count toward an extra life and the totals in step.
 */
#include "game/rules.h"

#include "core/game_state.h"

namespace {
constexpr int POINTS_PER_DAMAGING_HIT = 1;
constexpr int POINTS_PER_BROKEN_BRICK = 4;
constexpr int POINTS_PER_BONUS = 10;
constexpr int POINTS_PER_EXTRA_LIFE = 1000;
}  // namespace

void addToTotals(int points, int bricks) {
    gameState.totalScore = addToTotal(gameState.totalScore, points);
    gameState.totalBricks = addToTotal(gameState.totalBricks, bricks);
    gameState.runScore = addToTotal(gameState.runScore, points);
    gameState.runBricks = addToTotal(gameState.runBricks, bricks);
}

void addPoints(int points) {
    gameState.score += points;
    gameState.extraLifeScore += points;
    addToTotals(points, 0);
}

bool scoreBallUpdate(const BallReport& report) {
    if (report.brickDamaged) addPoints(POINTS_PER_DAMAGING_HIT);
    if (report.brickBroken) {
        addPoints(POINTS_PER_BROKEN_BRICK);
        addToTotals(0, 1);
        gameState.gameBricks += 1;
    }
    if (report.lost) {
        gameState.lives -= 1;
        // Zero lives still plays on: starting from 3, the fourth lost ball ends the game.
        if (gameState.lives < 0) return false;
    }
    if (gameState.extraLifeScore >= POINTS_PER_EXTRA_LIFE) {
        gameState.extraLifeScore = 0;
        gameState.lives += 1;
    }
    return true;
}

void scoreCaughtBonuses(int caught) {
    // Grants no life itself; the points wait in extraLifeScore for the next scoreBallUpdate.
    for (int i = 0; i < caught; ++i) addPoints(POINTS_PER_BONUS);
}

bool levelListExhausted() {
    // Expects levelIndex already moved past the finished level: with 5 levels, 5 > 4.
    return gameState.levelIndex > gameState.levelCount - 1;
}
