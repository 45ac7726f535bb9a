#pragma once
#include "playfield/entity_table.h"

struct MenuItem {
    float x, y;
    float width, height;
    float labelOffsetX, labelOffsetY;
    float r, g, b, a;
    char label[256];
    bool hovered;
};

constexpr int MAX_MENU_ITEMS = 32;
extern EntityTable<MenuItem, MAX_MENU_ITEMS> menuItems;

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
void updateMenuHover();
void drawMenu();
void handleMenuClicks();
void handleEscape();
