// placeholder definitions until the game layer lands
#include "game/flow.h"
#include "game/frame.h"
#include "game/menu.h"
#include "game/totals.h"
// No row is ever added or removed here, as addMenuItem and removeMenuItem below are empty.
EntityTable<MenuItem, MAX_MENU_ITEMS> menuItems;
void resetGame() {}
void clearPlayfield() {}
void setScoreAndLives(int, int) {}
void checkLevelComplete() {}
void onLeftButtonDown() {}
void startNewGame(bool) {}
void readTotals() {}
// Answers false because nothing is written: a caller must not take the totals as being on disk.
bool writeTotals() {
    return false;
}
void addMenuItem(float, float, float, float, float, float, float, float, float, float,
                 const char*) {}
void removeMenuItem(int) {}
void addMenuButtons() {}
void updateMenuHover() {}
void drawMenu() {}
void handleMenuClicks() {}
void handleEscape() {}
void renderFrame() {}
