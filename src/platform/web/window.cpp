#include "platform/window.h"

#include <GLFW/glfw3.h>
#include <emscripten.h>

#include <cstdio>

namespace {
GLFWwindow* gameWindow = nullptr;
bool fullScreenWanted = false;
int requestedBitsPerPixel = 0;
uint32_t requestedWidth = 0, requestedHeight = 0;
}  // namespace

EM_JS(void, pageShowCanvas, (), { Quorvex.showCanvas(); });
EM_JS(bool, pageHidden, (), { return Quorvex.hidden(); });
// One frame per display refresh: the browser shows what was drawn when the
// program yields, and the next frame starts at the next animation frame.
EM_ASYNC_JS(void, pageWaitForNextFrame, (), { await Quorvex.nextFrame(); });

// A page cannot switch the display mode; the request is kept (the page's
// full-screen button scales the game to the screen instead).
void requestDisplayMode(int bitsPerPixel, uint32_t width, uint32_t height) {
    fullScreenWanted = true;
    requestedBitsPerPixel = bitsPerPixel;
    requestedWidth = width;
    requestedHeight = height;
}

bool initVideo() {
    if (!glfwInit()) {
        std::fprintf(stderr, "Quorvex: cannot start GLFW\n");
        return false;
    }
    return true;
}

bool createGameWindow(const char* title, uint32_t width, uint32_t height,
                      void (*dispatch)(const Message&)) {
    int w = width > 0 ? static_cast<int>(width) : 1;
    int h = height > 0 ? static_cast<int>(height) : 1;
    glfwWindowHint(GLFW_DEPTH_BITS, 0);
    glfwWindowHint(GLFW_STENCIL_BITS, 0);
    glfwWindowHint(GLFW_ALPHA_BITS, 0);
    gameWindow = glfwCreateWindow(w, h, title, nullptr, nullptr);
    if (!gameWindow) {
        std::fprintf(stderr, "Quorvex: cannot create a WebGL context\n");
        return false;
    }
    glfwMakeContextCurrent(gameWindow);
    if (dispatch) dispatch(Message{MsgCreate, KeyNone});
    return true;
}

// The page shows the game at its own size, scaled to fit the browser window,
// so a mode is never switched and every size fits.
bool gameWindowFullScreen() {
    return false;
}

bool windowFitsDisplay(uint32_t, uint32_t) {
    return true;
}

// A hidden tab or a minimised browser.
bool gameWindowHidden() {
    return pageHidden();
}

void showGameWindow() {
    pageShowCanvas();
}

void swapGameWindow() {
    if (gameWindow) glfwSwapBuffers(gameWindow);
    pageWaitForNextFrame();
}

void getGameWindowRect(int* x, int* y, int* width, int* height) {
    *x = *y = *width = *height = 0;
    if (gameWindow) glfwGetWindowSize(gameWindow, width, height);
}

bool isGameWindowBorderless() {
    return gameWindow != nullptr;
}

bool displayModeRequested(int* bitsPerPixel, uint32_t* width, uint32_t* height) {
    *bitsPerPixel = requestedBitsPerPixel;
    *width = requestedWidth;
    *height = requestedHeight;
    return fullScreenWanted;
}

void cancelDisplayModeRequest() {
    fullScreenWanted = false;
    requestedBitsPerPixel = 0;
    requestedWidth = requestedHeight = 0;
}
