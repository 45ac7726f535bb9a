#pragma once
#include "playfield/entity_table.h"

struct MenuItem {
    float x, y;
    float width, height;
    float labelOffsetX, labelOffsetY;
    float r, g, b, a;
    char label[256];
    unsigned char hovered;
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

// The colour comes before the label offsets, unlike the record's field order.
void addMenuItem(float x, float y, float width, float height, float r, float g, float b, float a,
                 float labelOffsetX, float labelOffsetY, const char* label);
void removeMenuItem(int index);
void addMenuButtons();
void updateMenuHover();
void drawMenu();
void handleMenuClicks();
void handleEscape();
