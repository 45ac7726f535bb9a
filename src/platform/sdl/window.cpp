#include "platform/window.h"

#include <SDL.h>

#include <cstdio>

namespace {
SDL_Window* gameWindow = nullptr;
SDL_GLContext glContext = nullptr;
bool fullScreenWanted = false;
SDL_DisplayMode fullScreenMode = {};

Uint32 pixelFormatForDepth(int bitsPerPixel) {
    switch (bitsPerPixel) {
        case 15:
            return SDL_PIXELFORMAT_RGB555;
        case 16:
            return SDL_PIXELFORMAT_RGB565;
        case 24:
            return SDL_PIXELFORMAT_RGB888;
        case 32:
            return SDL_PIXELFORMAT_ARGB8888;
        default:
            return 0;  // let SDL pick the closest
    }
}
}  // namespace

void requestDisplayMode(int bitsPerPixel, uint32_t width, uint32_t height) {
    fullScreenWanted = true;
    fullScreenMode = {};
    fullScreenMode.format = pixelFormatForDepth(bitsPerPixel);
    fullScreenMode.w = static_cast<int>(width);
    fullScreenMode.h = static_cast<int>(height);
}

bool initVideo() {
    // Without this SDL captures the mouse while a button is held, and a release
    // outside the window would still reach us.
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
    // Closing the window is a message of its own; the quit comes from the game.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "Quorvex: cannot open the display: %s\n", SDL_GetError());
        return false;
    }
    return true;
}

bool createGameWindow(const char* title, uint32_t width, uint32_t height) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    int w = width > 0 ? static_cast<int>(width) : 1;
    int h = height > 0 ? static_cast<int>(height) : 1;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
    if (fullScreenWanted) flags |= SDL_WINDOW_FULLSCREEN;
    gameWindow = SDL_CreateWindow(title, 0, 0, w, h, flags);
    if (!gameWindow) {
        std::fprintf(stderr, "Quorvex: cannot create the window: %s\n", SDL_GetError());
        return false;
    }
    if (fullScreenWanted) SDL_SetWindowDisplayMode(gameWindow, &fullScreenMode);
    glContext = SDL_GL_CreateContext(gameWindow);
    if (!glContext) {
        std::fprintf(stderr, "Quorvex: cannot create an OpenGL context: %s\n", SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(gameWindow, glContext);
    SDL_GL_SetSwapInterval(1);
    return true;
}

void showGameWindow() {
    if (gameWindow) SDL_ShowWindow(gameWindow);
}

void swapGameWindow() {
    if (gameWindow) SDL_GL_SwapWindow(gameWindow);
}

void getGameWindowRect(int* x, int* y, int* width, int* height) {
    *x = *y = *width = *height = 0;
    if (!gameWindow) return;
    SDL_GetWindowPosition(gameWindow, x, y);
    SDL_GetWindowSize(gameWindow, width, height);
}

bool isGameWindowBorderless() {
    return gameWindow && (SDL_GetWindowFlags(gameWindow) & SDL_WINDOW_BORDERLESS) != 0;
}

bool displayModeRequested(int* bitsPerPixel, uint32_t* width, uint32_t* height) {
    *bitsPerPixel = static_cast<int>(SDL_BITSPERPIXEL(fullScreenMode.format));
    *width = static_cast<uint32_t>(fullScreenMode.w);
    *height = static_cast<uint32_t>(fullScreenMode.h);
    return fullScreenWanted;
}

void cancelDisplayModeRequest() {
    fullScreenWanted = false;
    fullScreenMode = {};
}
