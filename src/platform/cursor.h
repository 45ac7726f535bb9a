#pragma once
// The system pointer, in the game window's client pixels: (0, 0) is the
// top-left pixel of the window's drawing area wherever the window manager has
// put the window. A pointer outside the window reads as it lies (negative, or
// past the width or height); screen coordinates are never used.

void getCursorPosition(int* x, int* y);
// Moves the pointer to that client pixel of the game window.
void setCursorPosition(int x, int y);
void hideSystemCursor();
// Keeps the pointer inside the game window (true) or lets it go (false). The
// confinement holds only while the window has the input focus: it lapses when
// the focus goes elsewhere and comes back with it. Cheap when nothing changes.
void confineCursor(bool confined);
