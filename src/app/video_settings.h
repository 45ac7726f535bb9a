#pragma once

// Reads colour depth, width, height and the full-screen flag, sets the display
// size in gameState and asks for full screen when the flag is set. An unknown
// size ends the process; a missing file asks to quit.
void readVideoSettings(const char* path);

bool isAcceptedWidth(long width);
bool isAcceptedHeight(long height);
