#pragma once
// What the game owns and hands down: the playfield's tables and the menu's
// items. One instance, for the game that runs.

#include "game/menu_item.h"
#include "playfield/playfield.h"

struct Game {
    Playfield playfield;
    MenuItemTable menuItems;
};

extern Game game;
