#pragma once

// Reads colour depth, width, height and the full-screen flag, sets the display
// size in gameState and asks for full screen when the flag is set. An unknown
// size ends the process; a missing file asks to quit.
void readVideoSettings(const char* path);

// After the window is made: a full-screen mode the display would not take
// leaves a plain window of that size. When that window does not fit on the
// desktop (its buttons would lie off screen) the game says so and ends at once,
// as it does for an unknown size.
void refuseUnreachableDisplayMode();

bool isAcceptedWidth(long width);
bool isAcceptedHeight(long height);
