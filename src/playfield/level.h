#pragma once

// Fills the empty playfield tables from a level file, then adds the ball, the
// paddle and the three walls. A missing file shows its path in a box captioned
// "File not found" and asks to quit. A file that breaks off, holds a number
// that is not a BrickType, or lists more than 255 bricks keeps the bricks it
// could take and says so in a box captioned "Error" naming the file.
void loadLevel(const char* path);
