#pragma once
#include "playfield/geometry.h"

struct Playfield;

// Fills the empty playfield tables from a level file, then adds the ball, the
// paddle and the three walls. A file that cannot be opened (missing, or not a
// regular file) shows its path in a box captioned "File not found", asks to
// quit and returns false. A file that breaks off, holds a number that is not a
// BrickType, a brick outside the playfield, or more than 255 bricks keeps the
// bricks it could take and says so in a box captioned "Error" naming the file.
// The ball rests over the pointer's x, cursorX, in screen pixels.
bool loadLevel(Playfield& pf, const char* path, int cursorX);
// What every level has after its bricks: the ball, the paddle and the left,
// right and top walls. The loader's ball rests on the paddle's line, heading
// straight up at the slowest speed.
void addLevelFrame(Playfield& pf, float ballX, float ballY = PADDLE_Y, float ballAngle = 1.57f,
                   float ballSpeed = 0.5f);
