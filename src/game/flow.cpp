#include "game/flow.h"

#include "assets/sound.h"
#include "assets/textures.h"
#include "core/game_state.h"
#include "core/random.h"
#include "playfield/ball.h"
#include "playfield/bonuses.h"
#include "playfield/bricks.h"
#include "playfield/level.h"
#include "playfield/paddle.h"
#include "playfield/particles.h"
#include "playfield/segments.h"
#include "playfield/sprites.h"

void clearPlayfield() {
    balls.clear();
    paddles.clear();
    bonuses.clear();
    bricks.clear();
    sprites.clear();
    segments.clear();
    particles.clear();
}

void resetGame() {
    gameState.menuVisible = 0;
    gameState.ballLaunched = 0;
    gameState.score = 0;
    gameState.extraLifeScore = 0;
    gameState.lives = 3;
    clearPlayfield();
}

void startNewGame(bool showMenu) {
    resetGame();
    gameState.levelIndex = 0;
    gameState.levelComplete = 0;
    gameState.menuVisible = showMenu ? 1 : 0;
    loadLevel(levelFiles[0]);
}

void setScoreAndLives(int score, int lives) {
    gameState.score = score;
    gameState.lives = lives;
}

void checkLevelComplete() {
    if (gameState.bricksLeft > 0) {
        gameState.levelComplete = 0;
        return;
    }
    if (gameState.levelComplete) return;  // a finished level is announced once
    gameState.levelIndex += 1;
    playSound(drawRandom() % 2 == 0 ? 6 : 7);
    gameState.levelComplete = 1;
}

void onLeftButtonDown() {
    bool menuWasVisible = gameState.menuVisible;
    if (!menuWasVisible) gameState.ballLaunched = 1;
    if (!gameState.levelComplete || menuWasVisible) return;
    if (gameState.levelIndex > gameState.levelCount - 1) {
        // The list is exhausted: start over, as after a game over.
        gameState.levelIndex = 0;
        gameState.levelComplete = 0;
        resetGame();
        gameState.menuVisible = 1;
    }
    // The press that loads a level must not also launch its ball.
    gameState.ballLaunched = 0;
    clearPlayfield();
    loadLevel(levelFiles[gameState.levelIndex]);
    gameState.levelComplete = 0;
}
