#pragma once
#include "game/menu_item.h"

enum MenuItemIndex {
    ItemNewGame = 0,
    ItemCredits = 1,
    ItemScores = 2,
    ItemExit = 3,
    ItemPanel = 4
};

// What a new item starts with; a field left out is 0 or an empty label.
struct NewMenuItem {
    float x = 0, y = 0;
    float width = 0, height = 0;
    float labelOffsetX = 0, labelOffsetY = 0;
    float r = 0, g = 0, b = 0, a = 0;
    const char* label = "";
};
void addMenuItem(const NewMenuItem& item);
void removeMenuItem(int index);
void addMenuButtons();

// Everything the menu's picture shows: a frame keeps it before a click acts,
// so the click is seen from the next frame on.
struct MenuView {
    EntityTable<MenuItem, MAX_MENU_ITEMS> items;
    bool scoresPanelOpen, creditsPanelOpen;
    int totalScore, totalBricks;
    int cursorX, cursorY;
};
// While the menu is shown a frame updates the hover, keeps the view, then
// acts on a click; the view is drawn after all that.
void updateMenuHover();
MenuView currentMenuView();
void drawMenu(const MenuView& view);
void handleMenuClicks();
// Escape, or a pad's Start, held now.
bool menuKeyHeld();
// The Escape toggle, before the frame reads the pointer: opening the menu
// saves the position read in the frame before, closing it puts the pointer
// back there.
void handleEscape();
// The pointer this frame read, where the menu's hover and cursor look.
void setMenuCursor(int x, int y);
// The pointer's x the paddle follows: while the menu is shown, the one saved
// when it opened.
int playCursorX(int cursorX);
// The window lost the focus during play: the menu opens as Escape opens it
// (the cursor position saved), so nothing moves until the player comes back
// and closes it.
void openMenuOnFocusLoss();
