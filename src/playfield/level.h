#pragma once

// Fills the empty playfield tables from a level file, then adds the ball, the
// paddle and the three walls. A missing file shows its path in a box captioned
// "File not found" and asks to quit.
void loadLevel(const char* path);
