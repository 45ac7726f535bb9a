#pragma once
// The game's one window and its OpenGL context.

#include <cstdint>

#include "core/input.h"

// Remembers a full-screen mode request; it is applied when the window is created.
void requestDisplayMode(int bitsPerPixel, uint32_t width, uint32_t height);

// Opens the video system of the desktop. Returns false (after one line on
// standard error) when no display that shows windows can be reached; it never
// settles for drawing off screen.
bool initVideo();

// Creates the borderless, hidden window at (0, 0) and its double-buffered
// compatibility context, and makes the context current. A size of 0 gives a
// 1 x 1 window, so a missing Video.ini still yields a context to start on.
// A requested full-screen mode is taken only when the display offers that
// size; otherwise the window is a plain one of the same size.
// When `dispatch` is given, the creation message reaches it before this
// returns, with the context current, as Windows sends it inside CreateWindowEx:
// the start-up has run by the time the window exists for the caller. It is not
// sent when the window or its context cannot be made.
bool createGameWindow(const char* title, uint32_t width, uint32_t height,
                      void (*dispatch)(const Message&) = nullptr);
// After createGameWindow: whether the requested full-screen mode is in force.
bool gameWindowFullScreen();
// Whether a window of this size fits on the desktop as it is now.
bool windowFitsDisplay(uint32_t width, uint32_t height);
void showGameWindow();
void swapGameWindow();
// True while the window is hidden or minimised, when nothing drawn in it can
// be seen.
bool gameWindowHidden();
// Window position and size as the window system reports them.
void getGameWindowRect(int* x, int* y, int* width, int* height);
// Whether a full-screen mode was asked for, and which.
bool displayModeRequested(int* bitsPerPixel, uint32_t* width, uint32_t* height);
// The two that only tests ask are in platform/window_probe.h.
