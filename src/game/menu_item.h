#pragma once
// The menu's record and table without its rules.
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
using MenuItemTable = EntityTable<MenuItem, MAX_MENU_ITEMS>;
