#pragma once
// Restarting a game, finishing levels and what a left-button press does.

// A new game (score 0, 3 lives, an empty playfield), then the first level of
// the list, with the menu shown or not.
void startNewGame(bool showMenu);
// Every ball's update; losing the last life starts a new game with the menu
// shown, and the balls of that new game go on in the same pass.
void updateBalls();
void setScoreAndLives(int score, int lives);
void checkLevelComplete();
void onLeftButtonDown();
