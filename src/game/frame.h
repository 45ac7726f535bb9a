#pragma once

// Produces one whole frame: first every step that changes the game (Escape,
// the pointer read, the playfield's and the captions' step, the catch, then
// the menu's hover and click or the level-complete check), then the drawing,
// which changes nothing (background, HUD and playfield, the menu as it was
// before the click, the captions over it all), and the buffer swap.
void renderFrame();
// The same without the swap, so tests can read the finished frame back.
void drawFrame();
// The main loop's frame, without the swap. While the menu is shown and would
// look exactly like the last frame this presented (no event since then, the
// button up, the same cursor, panel and totals), it runs the frame's steps
// and skips the drawing: the Escape timer, the cursor reading and the
// playfield's dt-0 updates go on as in a drawn frame. Returns whether it drew.
bool drawFrameIfChanged(bool messagesSinceLastFrame);
// After such a frame: whether nothing the menu shows can change before the
// next event (no caption up, the Escape timer run out, the button up), so
// the loop may wait for one instead of running more frames.
bool menuStandsStill();
// Every step of the frame that changes the game, in the game's order, and no
// drawing: what a replay plays without a window.
void advanceFrame();
// Where a frame reads the pointer, in client pixels: the platform's, unless a
// replay stands in for it.
extern void (*frameCursorSource)(int* x, int* y);
