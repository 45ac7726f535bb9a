#pragma once

// Fills the empty playfield tables from a level file, then adds the ball, the
// paddle and the three walls. A missing file shows its path in a box captioned
// "File not found" and asks to quit. A file that breaks off, holds a brick
// type other than 0, 1 or 2, or lists more than 255 bricks keeps the bricks it
// could take and says so in a box captioned "Error" naming the file.
void loadLevel(const char* path);
