#pragma once
// The game's one window and its OpenGL context.

#include <cstdint>

// Remembers a full-screen mode request; it is applied when the window is created.
void requestDisplayMode(int bitsPerPixel, uint32_t width, uint32_t height);

// Opens the video system. Returns false (after a message on standard error)
// when no display can be reached.
bool initVideo();

// Creates the borderless, hidden window at (0, 0) and its double-buffered
// compatibility context, and makes the context current. A size of 0 gives a
// 1 x 1 window, so a missing Video.ini still yields a context to start on.
bool createGameWindow(const char* title, uint32_t width, uint32_t height);
void showGameWindow();
void swapGameWindow();
// Window position and size as the window system reports them (for tests).
void getGameWindowRect(int* x, int* y, int* width, int* height);
bool isGameWindowBorderless();
// Whether a full-screen mode was asked for, and which (for tests).
bool displayModeRequested(int* bitsPerPixel, uint32_t* width, uint32_t* height);
void cancelDisplayModeRequest();
