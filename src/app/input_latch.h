#pragma once
// The held state of the keys (keyDown) and of the left button
// (gameState.mouseHeld), as the frame reads it. A press counts as held in the
// next frame even when its release arrives before that frame: a quick tap
// between two frames is never lost.

// The left button's place beside the 256 virtual-key codes.
constexpr int LEFT_BUTTON_INPUT = 256;

void pressInput(int input);
void releaseInput(int input);
// Called after every frame: the releases that waited for it take effect.
void finishInputFrame();
