#pragma once
// Calls the playfield makes upward into the game flow: a lost last ball ends
// the game. Defined in game/flow.cpp; this is the only place the playfield
// reaches into the game layer.

void resetGame();
// resetGame, then the first level of the list, with the menu shown or not.
void startNewGame(bool showMenu);
// The last ball is lost: the result goes up over the menu, and a new game
// waits behind it.
void endGame();
