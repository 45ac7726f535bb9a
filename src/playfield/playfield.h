#pragma once
// The playfield's tables as one whole. They refer to one another by index: a
// level is loaded into empty tables with the bricks first (loadLevel, in
// level.h), so brick b owns segments 4b .. 4b + 3 and sprite b, and the
// ball's and paddle's sprites and segments and the walls come after every
// brick's. Only the operations here change more than one table's indices.

// Empties the seven playfield tables, zeroing their records.
void clearPlayfield();
// Removes brick index with its sprite and its four segments, and lowers the
// indices that the ball and the paddle hold past them.
void removeBrick(int index);
