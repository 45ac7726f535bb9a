#include "core/game_state.h"

GameState gameState;
uint8_t keyDown[256];

int addToTotal(int total, int amount) {
    return total > MAX_TOTAL - amount ? MAX_TOTAL : total + amount;
}

void addToTotals(int points, int bricks) {
    gameState.totalScore = addToTotal(gameState.totalScore, points);
    gameState.totalBricks = addToTotal(gameState.totalBricks, bricks);
    gameState.runScore = addToTotal(gameState.runScore, points);
    gameState.runBricks = addToTotal(gameState.runBricks, bricks);
}

bool levelListExhausted() {
    return gameState.levelIndex > gameState.levelCount - 1;
}
