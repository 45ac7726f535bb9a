#include "platform/window.h"
#include "platform/window_probe.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

#include "platform/sdl/sdl_window.h"

namespace {
SDL_Window* gameWindow = nullptr;
SDL_GLContext glContext = nullptr;
bool fullScreenWanted = false;
bool fullScreenInForce = false;
SDL_DisplayMode fullScreenMode = {};

// Another client may destroy our X window at any time. Xlib's default answer
// to the errors that follow (and SDL's) is to end the process; we take the
// first of them, or the DestroyNotify, as the window being closed instead.
Window gameXWindow = 0;
bool xWindowDestroyed = false;
bool destroyReported = false;
XErrorHandler previousXErrorHandler = nullptr;

int onXError(Display* display, XErrorEvent* error) {
    if (gameXWindow != 0 && error->resourceid == gameXWindow &&
        (xWindowDestroyed || error->error_code == BadWindow || error->error_code == BadDrawable)) {
        xWindowDestroyed = true;
        return 0;
    }
    return previousXErrorHandler ? previousXErrorHandler(display, error) : 0;
}

void watchX11Window() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(gameWindow, &info) || info.subsystem != SDL_SYSWM_X11) return;
    gameXWindow = info.info.x11.window;
    previousXErrorHandler = XSetErrorHandler(onXError);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

// Whether the display offers exactly this size (any depth will do: a desktop
// of 24 bits per pixel serves a request for 32).
bool displayOffersSize(int width, int height) {
    SDL_DisplayMode closest;
    return SDL_GetClosestDisplayMode(0, &fullScreenMode, &closest) && closest.w == width &&
           closest.h == height;
}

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
    // A press that reaches the game together with the focus is a press, as
    // on Windows: left to itself SDL drops any click within 10 ms of taking
    // in a focus change, and a busy machine hands both over in one go.
    SDL_SetHintWithPriority(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1", SDL_HINT_OVERRIDE);
    // Only a driver that shows a window on the desktop will do: left to
    // itself SDL falls back to drivers that draw nowhere, and the game would
    // run unseen for good. Wayland only when a compositor says it is there:
    // probing for one without prints a line of its own.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER,
                            std::getenv("WAYLAND_DISPLAY") ? "x11,wayland" : "x11",
                            SDL_HINT_OVERRIDE);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "Quorvex: cannot open the display (no X11 or Wayland display): %s\n",
                     SDL_GetError());
        return false;
    }
    // Without it the game plays on with the mouse and the keys.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        std::fprintf(stderr, "Quorvex: no gamepads: %s\n", SDL_GetError());
    return true;
}

bool createGameWindow(const char* title, uint32_t width, uint32_t height,
                      void (*dispatch)(const Message&)) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    int w = width > 0 ? static_cast<int>(width) : 1;
    int h = height > 0 ? static_cast<int>(height) : 1;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
    fullScreenInForce = fullScreenWanted && displayOffersSize(w, h);
    if (fullScreenInForce) flags |= SDL_WINDOW_FULLSCREEN;
    gameWindow = SDL_CreateWindow(title, 0, 0, w, h, flags);
    if (!gameWindow) {
        std::fprintf(stderr, "Quorvex: cannot create the window: %s\n", SDL_GetError());
        return false;
    }
    if (fullScreenInForce) SDL_SetWindowDisplayMode(gameWindow, &fullScreenMode);
    glContext = SDL_GL_CreateContext(gameWindow);
    if (!glContext) {
        std::fprintf(stderr, "Quorvex: cannot create an OpenGL context: %s\n", SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(gameWindow, glContext);
    SDL_GL_SetSwapInterval(1);
    // After the context: SDL puts its own error handler back when it is made.
    watchX11Window();
    if (dispatch) dispatch(Message{MsgCreate, KeyNone});
    return true;
}

SDL_Window* sdlGameWindow() {
    return xWindowDestroyed ? nullptr : gameWindow;
}

void sdlNoteSystemEvent(const SDL_SysWMmsg* message) {
    if (message->subsystem != SDL_SYSWM_X11) return;
    const XEvent& event = message->msg.x11.event;
    if (event.type == DestroyNotify && event.xdestroywindow.window == gameXWindow) {
        xWindowDestroyed = true;
    }
}

bool sdlGameWindowJustDestroyed() {
    if (!xWindowDestroyed || destroyReported) return false;
    destroyReported = true;
    return true;
}

bool gameWindowFullScreen() {
    return fullScreenInForce;
}

int sdlGameDisplayIndex() {
    int display = gameWindow ? SDL_GetWindowDisplayIndex(gameWindow) : 0;
    return display < 0 ? 0 : display;
}

bool windowFitsDisplay(uint32_t width, uint32_t height) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(sdlGameDisplayIndex(), &bounds) != 0) return true;
    return width <= static_cast<uint32_t>(bounds.w) && height <= static_cast<uint32_t>(bounds.h);
}

bool gameWindowHidden() {
    SDL_Window* window = sdlGameWindow();
    return window && (SDL_GetWindowFlags(window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
}

void showGameWindow() {
    if (SDL_Window* window = sdlGameWindow()) SDL_ShowWindow(window);
}

void swapGameWindow() {
    if (SDL_Window* window = sdlGameWindow()) SDL_GL_SwapWindow(window);
}

void getGameWindowRect(int* x, int* y, int* width, int* height) {
    *x = *y = *width = *height = 0;
    SDL_Window* window = sdlGameWindow();
    if (!window) return;
    SDL_GetWindowPosition(window, x, y);
    SDL_GetWindowSize(window, width, height);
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
    fullScreenInForce = false;
    fullScreenMode = {};
}
