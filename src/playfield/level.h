#pragma once

// Fills the empty playfield tables from a level file, then adds the ball, the
// paddle and the three walls. A file that cannot be opened (missing, or not a
// regular file) shows its path in a box captioned "File not found", asks to
// quit and returns false. A file that breaks off, holds a brick type other
// than 0, 1 or 2, a brick outside the playfield, or more than 255 bricks keeps
// the bricks it could take and says so in a box captioned "Error" naming the
// file.
bool loadLevel(const char* path);
