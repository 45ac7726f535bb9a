#include "platform/window.h"
#include "platform/window_probe.h"

#include <GLFW/glfw3.h>
#include <emscripten.h>

#include <cstdio>

#include "core/game_state.h"
#include "platform/web/page_session.h"

namespace {
GLFWwindow* gameWindow = nullptr;
bool fullScreenWanted = false;
int requestedBitsPerPixel = 0;
uint32_t requestedWidth = 0, requestedHeight = 0;
void (*sessionDispatch)(const Message&) = nullptr;
}  // namespace

void dispatchAtOnce(const Message& message) {
    if (sessionDispatch) sessionDispatch(message);
}

EM_JS(void, pageShowCanvas, (), { Quorvex.showCanvas(); });
EM_JS(void, pageDrawingSize, (int width, int height, int* drawnWidth, int* drawnHeight), {
    var size = Quorvex.drawingSize(width, height);
    HEAP32[drawnWidth >> 2] = size.width;
    HEAP32[drawnHeight >> 2] = size.height;
});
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
    int w = 1, h = 1;
    if (width > 0 && height > 0) {
        // The canvas's pixels are the device pixels it covers, and the game
        // draws at that size, Video.ini's size giving only its shape: the
        // drawing is in normalised device coordinates, and the text takes
        // the fonts of the drawn width.
        pageDrawingSize(static_cast<int>(width), static_cast<int>(height), &w, &h);
        gameState.screenWidth = static_cast<uint32_t>(w);
        gameState.screenHeight = static_cast<uint32_t>(h);
    }
    glfwWindowHint(GLFW_DEPTH_BITS, 0);
    glfwWindowHint(GLFW_STENCIL_BITS, 0);
    glfwWindowHint(GLFW_ALPHA_BITS, 0);
    // The canvas has one context: the window made for a replay's
    // verification, at this size, is taken again.
    if (!gameWindow) gameWindow = glfwCreateWindow(w, h, title, nullptr, nullptr);
    if (!gameWindow) {
        std::fprintf(stderr, "Quorvex: cannot create a WebGL context\n");
        return false;
    }
    glfwMakeContextCurrent(gameWindow);
    sessionDispatch = dispatch;
    if (dispatch) dispatch(Message{MsgCreate, KeyNone});
    return true;
}

// The page fits the game into the browser window, so a mode is never
// switched and every size fits.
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

EM_JS(void, pageCanvasSize, (int* width, int* height), {
    HEAP32[width >> 2] = Quorvex.canvas.width;
    HEAP32[height >> 2] = Quorvex.canvas.height;
});

// The canvas's pixels: the page resizes it after GLFW made it.
void getGameWindowRect(int* x, int* y, int* width, int* height) {
    *x = *y = *width = *height = 0;
    if (gameWindow) pageCanvasSize(width, height);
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
