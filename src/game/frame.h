#pragma once

// Produces one whole frame: Escape and cursor, background, HUD, playfield,
// then the menu or the level-complete check, the captions over it all, and
// the buffer swap.
void renderFrame();
// The same without the swap, so tests can read the finished frame back.
void drawFrame();
// The bound texture stretched over the whole window.
void drawFullScreenQuad();
