#pragma once

// Produces one whole frame: Escape and cursor, the playfield's step, then the
// background, HUD and playfield drawn, then the menu or the level-complete
// check, and the buffer swap.
void renderFrame();
// The same without the swap, so tests can read the finished frame back.
void drawFrame();
