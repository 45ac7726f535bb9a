#pragma once
// The system cursor, in screen pixels.

void getCursorPosition(int* x, int* y);
void setCursorPosition(int x, int y);
void hideSystemCursor();
// Keeps the pointer inside the game while it plays (true) or lets it go (false).
void confineCursor(bool confined);
