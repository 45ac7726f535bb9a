#pragma once
// A game over two short level files (one brick, then two) with the menu shown,
// as after start-up: the fixture of the tests of the game's flow.

#include <gtest/gtest.h>

#include <cstring>

#include "assets/manifest.h"
#include "core/game_state.h"
#include "game/captions.h"
#include "game/flow.h"
#include "game/game.h"
#include "game/menu.h"
#include "game/totals.h"
#include "playfield/level.h"
#include "playfield/playfield.h"
#include "recorder.h"
#include "temp_dir.h"

struct TwoLevelGame : testing::Test {
    TempDir dir;
    Playfield& pf = game.playfield;
    void SetUp() override {
        dir.write("first.lvl", "1 0 0.5 1 0\n");
        dir.write("second.lvl", "2 -0.3 0.5 1 0 0.3 0.5 3 1\n");
        gameState = GameState{};
        gameState.screenWidth = 800;
        gameState.screenHeight = 600;
        gameState.cursorX = 400;
        std::strcpy(levelFiles[0], "first.lvl");
        std::strcpy(levelFiles[1], "second.lvl");
        gameState.levelCount = 2;
        readTotals();  // no Scores.ini: the first save makes it
        resetServiceRecord();
        clearPlayfield(pf);
        clearCaptions();
        game.menuItems.clear();
        addMenuButtons();
        loadLevel(pf, "first.lvl", gameState.cursorX);
        setScoreAndLives(0, 3);
        gameState.menuVisible = 1;
    }
    void TearDown() override {
        clearCaptions();
        std::memset(levelFiles, 0, sizeof levelFiles);
    }
    // The left button pressed and released over a menu item within one frame:
    // the press as the event dispatch sees it, then the menu's part of the frame.
    void clickMenuItem(int index) {
        const MenuItem& item = game.menuItems[index];
        gameState.cursorX = static_cast<int>((item.x + 1) * 400);
        gameState.cursorY = static_cast<int>((1 - item.y) * 300);
        gameState.mouseHeld = 1;
        onLeftButtonDown();
        updateMenuHover();
        handleMenuClicks();
        gameState.mouseHeld = 0;
    }
    void pressNewGame() { clickMenuItem(ItemNewGame); }
    void finishLevel() {
        gameState.bricksLeft = 0;
        checkLevelComplete();
    }
};
