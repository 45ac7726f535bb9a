#pragma once
// Textured quads, the one shape the game's pictures are drawn with. The
// corners go (left, y1), (left, y2), (right, y2), (right, y1) with texture
// rows t = 0 at y1 and t = 1 at y2, so a y1 above y2 draws the picture upside
// down; s runs from s0 on the left to s1 on the right.

// Only the four corners: for a caller that has begun quads itself (beginQuads).
void emitTexturedQuad(float left, float y1, float right, float y2, float s0 = 0, float s1 = 1);
void drawTexturedQuad(float left, float y1, float right, float y2, float s0 = 0, float s1 = 1);
// The bound texture stretched over the whole window.
void drawFullScreenQuad();
