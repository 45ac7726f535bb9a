#pragma once
// The one global record of flags, timers, cursor positions, counters and the
// display size that every part of the game shares.

#include <cstdint>

#include "core/input.h"

struct GameState {
    uint8_t ballLaunched;
    uint8_t menuVisible;
    uint8_t mouseHeld;
    uint8_t scoresPanelOpen;
    uint8_t creditsPanelOpen;
    uint8_t levelComplete;
    float escTimer;
    int cursorX, cursorY;
    int savedCursorX, savedCursorY;
    // The previous clock reading, kept whole: a float would drop milliseconds
    // after about 4.6 hours of uptime.
    uint32_t lastMs;
    float dt;
    int bricksLeft;
    int score;
    int extraLifeScore;
    int totalScore;
    int totalBricks;
    int lives;
    int levelIndex;
    int levelCount;
    uint32_t screenWidth, screenHeight;
};

extern GameState gameState;
// 1 while that key is down, indexed by Key.
extern uint8_t keyDown[256];
