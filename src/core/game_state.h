#pragma once
// The one global record of flags, timers, cursor positions, counters and the
// display size that every part of the game shares.

#include <cstdint>

#include "core/input.h"

struct GameState {
    bool ballLaunched;
    bool menuVisible;
    bool mouseHeld;
    bool scoresPanelOpen;
    bool creditsPanelOpen;
    bool levelComplete;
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
    // This run's own share of the totals, which "Exit" adds to what
    // Scores.ini holds by then (another game may have saved meanwhile).
    int runScore;
    int runBricks;
    int gameBricks;  // destroyed since this game began, for the game-over caption
    int lives;
    int levelIndex;
    int levelCount;
    uint32_t screenWidth, screenHeight;
};

extern GameState gameState;

constexpr int MAX_TOTAL = 2147483647;
// a + b for totals of 0 or more, stopping at MAX_TOTAL instead of wrapping.
int addToTotal(int total, int amount);
// 1 while that key is down, indexed by Key.
extern uint8_t keyDown[256];
