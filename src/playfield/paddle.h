#pragma once
#include "playfield/entity_table.h"

struct Paddle {
    float x, y;
    float width, height;
    int segment;
    float spriteOffsetX, spriteOffsetY;
    int sprite;
    float lastX;
};

constexpr int MAX_PADDLES = 4;
extern EntityTable<Paddle, MAX_PADDLES> paddles;

void addPaddle(float x, float y, float width, float height, float spriteOffsetX,
               float spriteOffsetY);
void placePaddle(int index, float x, float y);
// cursorX: the pointer's x in screen pixels that the paddle follows.
void updatePaddles(int cursorX);
// Cursor x in screen pixels to the paddle's centre x: the full screen width
// spans -1/1.17 .. 1/1.17. The resting ball of a new level uses it too.
float mapCursorToPaddleX(int cursorX);
