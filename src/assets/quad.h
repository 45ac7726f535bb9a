#pragma once
// Textured quads, the one shape the game's pictures are drawn with.

// The bound texture stretched over the whole window.
void drawFullScreenQuad();
