#pragma once
#include "playfield/paddle_record.h"

struct Playfield;

void addPaddle(Playfield& pf, float x, float y, float width, float height, float spriteOffsetX,
               float spriteOffsetY);
void placePaddle(Playfield& pf, int index, float x, float y);
// cursorX: the pointer's x in screen pixels that the paddle follows.
void updatePaddles(Playfield& pf, int cursorX);
// Cursor x in screen pixels to the paddle's centre x: the full screen width
// spans -1/1.17 .. 1/1.17. The resting ball of a new level uses it too.
float mapCursorToPaddleX(int cursorX);
// Catches what the first paddle covers, then drops what fell off the screen.
// Returns how many it caught, for the game to score.
int catchBonuses(Playfield& pf);
