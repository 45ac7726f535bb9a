#include "game/flow.h"

#include "assets/sound.h"
#include "assets/textures.h"
#include "core/game_state.h"
#include "core/random.h"
#include "game/totals.h"
#include "platform/services.h"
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

namespace {
// Loads a level of the list during play. A level that cannot be opened ends
// the game, which the player did not choose: the run's totals are saved
// first, as "Exit" would. With no list at all the menu stays, from which
// "Exit" still saves them.
void loadListedLevel(int index) {
    if (gameState.levelCount == 0) {
        showMessageBox("Error", "Setting.ini lists no level files: there is no level to play.");
        gameState.menuVisible = 1;
        return;
    }
    if (!loadLevel(levelFiles[index])) writeTotals();
}
}  // namespace

void startNewGame(bool showMenu) {
    resetGame();
    gameState.levelIndex = 0;
    gameState.levelComplete = 0;
    gameState.menuVisible = showMenu ? 1 : 0;
    loadListedLevel(0);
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
    loadListedLevel(gameState.levelIndex);
    gameState.levelComplete = 0;
}
