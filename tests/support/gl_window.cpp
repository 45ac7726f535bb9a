/*
 * Keeps one GL window open for the tests, reads its back buffer, and converts between OpenGL's
 * bottom-up rows and the tests' top-down ones. The reads act on the current context, so
 * ensureGlWindow must have succeeded first.
 */
#include "gl_window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/game_state.h"
#include "platform/gl.h"
#include "platform/window.h"

// FAIL and ASSERT_TRUE return only from this function, so the caller runs on; open then stays
// false and the next call tries again.
void ensureGlWindow() {
    static bool open = false;
    if (open) return;
    if (!std::getenv("DISPLAY")) FAIL() << "GL tests need DISPLAY (run scripts/test.sh)";
    ASSERT_TRUE(initVideo());
    ASSERT_TRUE(createGameWindow("Quorvex", GL_TEST_WIDTH, GL_TEST_HEIGHT));
    gameState.screenWidth = GL_TEST_WIDTH;
    gameState.screenHeight = GL_TEST_HEIGHT;
    glReadBuffer(GL_BACK);
    open = true;
}

Rgba readPixel(int x, int y) {
    Rgba p{};
    // OpenGL counts rows from the bottom: y = 0 reads row 599.
    glReadPixels(x, GL_TEST_HEIGHT - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &p);
    return p;
}

int ndcToPixelX(float x) {
    return static_cast<int>(std::lround((x + 1.0) * 0.5 * GL_TEST_WIDTH));
}
int ndcToPixelY(float y) {
    return static_cast<int>(std::lround((1.0 - y) * 0.5 * GL_TEST_HEIGHT));
}

void saveBackBuffer(const char* path) {
    std::vector<unsigned char> rgb(GL_TEST_WIDTH * GL_TEST_HEIGHT * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, GL_TEST_WIDTH, GL_TEST_HEIGHT, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    FILE* f = std::fopen(path, "wb");
    if (!f) return;
    std::fprintf(f, "P6\n%d %d\n255\n", GL_TEST_WIDTH, GL_TEST_HEIGHT);
    // PPM wants the top row first.
    for (int row = GL_TEST_HEIGHT - 1; row >= 0; --row) {
        std::fwrite(&rgb[row * GL_TEST_WIDTH * 3], 1, GL_TEST_WIDTH * 3, f);
    }
    std::fclose(f);
}
