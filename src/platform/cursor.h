#pragma once
// The system cursor, in screen pixels.

void getCursorPosition(int* x, int* y);
void setCursorPosition(int x, int y);
void hideSystemCursor();
