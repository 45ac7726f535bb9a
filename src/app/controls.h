#pragma once
// What a key or a pad button does beyond being held: Space launches as a
// click does in play, M turns the sound off and on, the pad's A is the left
// button and its Start is Escape. Held keys (the steering ones, Escape) are
// read from keyDown by the frame.

#include "core/input.h"

void onKeyDown(Key key);
void onKeyUp(Key key);
