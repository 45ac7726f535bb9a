#pragma once
// What only the tests ask of the game window; every back end's window.cpp
// answers. The game itself never includes this header.

// Whether the window has no frame or title bar of the window system's.
bool isGameWindowBorderless();
// Forgets a full-screen mode request, so one test's Video.ini does not reach
// the next.
void cancelDisplayModeRequest();
