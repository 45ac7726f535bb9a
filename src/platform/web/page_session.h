#pragma once
#include "core/input.h"

// Hands a message to the game at once, inside the page event that brings it,
// where the queue would be read only when the program runs again: the
// dispatch given to createGameWindow, nothing before the window exists.
void dispatchAtOnce(const Message& message);
