#pragma once
// One real window with a Mesa context for the whole GL test run (under the
// X server that scripts/test.sh starts).

#include <cstdint>

constexpr int GL_TEST_WIDTH = 800;
constexpr int GL_TEST_HEIGHT = 600;

// Opens the window on first use; later calls return at once. Fails the test
// run when no display is there.
void ensureGlWindow();

struct Rgba {
    uint8_t r, g, b, a;
};
// Reads a pixel of the back buffer; (0, 0) is the window's top-left corner.
Rgba readPixel(int x, int y);
// NDC to window pixels (top-left origin), as a player sees the screen.
int ndcToPixelX(float x);
int ndcToPixelY(float y);
// Writes the back buffer as a PNG-free PPM, for looking at a failure.
void saveBackBuffer(const char* path);
