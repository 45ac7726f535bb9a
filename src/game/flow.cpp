#include "game/flow.h"

#include "assets/manifest.h"
#include "assets/sound.h"
#include "assets/textures.h"
#include "core/game_state.h"
#include "core/random.h"
#include "game/captions.h"
#include "game/game.h"
#include "game/rules.h"
#include "game/totals.h"
#include "platform/services.h"
#include "playfield/ball.h"
#include "playfield/kinds.h"
#include "playfield/level.h"

namespace {
void resetGame() {
    gameState.menuVisible = false;
    gameState.ballLaunched = false;
    gameState.score = 0;
    gameState.extraLifeScore = 0;
    gameState.lives = 3;
    gameState.gameBricks = 0;
    clearPlayfield(game.playfield);
}

// Loads a level of the list during play. A level that cannot be opened ends
// the game, which the player did not choose: the run is saved before its box
// is shown, so a kill while the box waits loses nothing. With no list at all
// the menu stays, from which "Exit" still saves them.
void loadListedLevel(int index) {
    if (gameState.levelCount == 0) {
        showMessageBox("Error", "Setting.ini lists no level files: there is no level to play.");
        gameState.menuVisible = true;
        return;
    }
    writeTotals(true);
    loadLevel(game.playfield, levelFiles[index], gameState.cursorX);
}
}  // namespace

void startNewGame(bool showMenu) {
    resetGame();
    gameState.levelIndex = 0;
    gameState.levelComplete = false;
    gameState.menuVisible = showMenu;
    loadListedLevel(0);
    // With no level to play the menu stays.
    if (gameState.menuVisible)
        clearCaptions();
    else
        showLevelStartCaption(1);
}

namespace {
// The last ball is lost: the result goes up over the menu, and a new game
// waits behind it.
void endGame() {
    writeTotals(true);  // a run that ends here may not be played on
    int score = gameState.score, bricks = gameState.gameBricks;
    startNewGame(true);
    showGameOverCaption(score, bricks);
}
}  // namespace

void updateBalls() {
    // A game over refills the tables: the count is read again.
    Playfield& pf = game.playfield;
    for (int i = 0; i < pf.balls.count; ++i) {
        if (!scoreBallUpdate(updateBall(pf, i))) endGame();
    }
}

void setScoreAndLives(int score, int lives) {
    gameState.score = score;
    gameState.lives = lives;
}

void checkLevelComplete() {
    if (gameState.bricksLeft > 0) {
        gameState.levelComplete = false;
        return;
    }
    if (gameState.levelComplete) return;  // a finished level is announced once
    gameState.levelIndex += 1;
    // A finished level's points are kept whatever ends the game from here,
    // and are on disk before its sound says so.
    writeTotals(true);
    playSound(drawRandom() % 2 == 0 ? SoundLevelDone1 : SoundLevelDone2);
    gameState.levelComplete = true;
}

void onLeftButtonDown() {
    dismissGameOverCaption();
    bool menuWasVisible = gameState.menuVisible;
    if (!menuWasVisible) gameState.ballLaunched = true;
    if (!gameState.levelComplete || menuWasVisible) return;
    if (levelListExhausted()) {
        // The list is exhausted: start over, as after a game over.
        gameState.levelIndex = 0;
        gameState.levelComplete = false;
        resetGame();
        gameState.menuVisible = true;
    }
    // The press that loads a level must not also launch its ball.
    gameState.ballLaunched = false;
    clearPlayfield(game.playfield);
    loadListedLevel(gameState.levelIndex);
    gameState.levelComplete = false;
    if (!gameState.menuVisible) showLevelStartCaption(gameState.levelIndex + 1);
}
