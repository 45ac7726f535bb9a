#include "platform/window.h"
#include "platform/window_probe.h"

// No window at all: a window of the size asked for that is always there,
// never hidden and never full screen.
namespace {
bool created = false;
uint32_t windowWidth = 0;
uint32_t windowHeight = 0;
bool fullScreenWanted = false;
int wantedBitsPerPixel = 0;
uint32_t wantedWidth = 0;
uint32_t wantedHeight = 0;
}  // namespace

// A real back end remembers the mode and switches the display when it makes
// the window.
void requestDisplayMode(int bitsPerPixel, uint32_t width, uint32_t height) {
    fullScreenWanted = true;
    wantedBitsPerPixel = bitsPerPixel;
    wantedWidth = width;
    wantedHeight = height;
}

// A real back end connects to the display server here and fails without one.
bool initVideo() {
    return true;
}

// A real back end makes the window and its OpenGL context and makes the
// context current; here the null GL entry points need none.
bool createGameWindow(const char*, uint32_t width, uint32_t height,
                      void (*dispatch)(const Message&)) {
    created = true;
    windowWidth = width == 0 ? 1 : width;
    windowHeight = height == 0 ? 1 : height;
    if (dispatch) dispatch(Message{MsgCreate, KeyNone});
    return true;
}

// A real back end answers whether the display took the mode; there is none.
bool gameWindowFullScreen() {
    return false;
}

// A real back end compares with the desktop's size; any size fits in memory.
bool windowFitsDisplay(uint32_t, uint32_t) {
    return true;
}

// A real back end maps the window.
void showGameWindow() {}

// A real back end presents the back buffer, waiting for the display's
// refresh when it syncs.
void swapGameWindow() {}

// A real back end reports a minimised or hidden window, which the loop does
// not draw.
bool gameWindowHidden() {
    return false;
}

// A real back end asks the window system where the window is.
void getGameWindowRect(int* x, int* y, int* width, int* height) {
    *x = 0;
    *y = 0;
    *width = created ? static_cast<int>(windowWidth) : 0;
    *height = created ? static_cast<int>(windowHeight) : 0;
}

// A real back end asks the window system for the window's style.
bool isGameWindowBorderless() {
    return created;
}

bool displayModeRequested(int* bitsPerPixel, uint32_t* width, uint32_t* height) {
    *bitsPerPixel = wantedBitsPerPixel;
    *width = wantedWidth;
    *height = wantedHeight;
    return fullScreenWanted;
}

void cancelDisplayModeRequest() {
    fullScreenWanted = false;
}
