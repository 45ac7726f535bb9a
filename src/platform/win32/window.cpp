#include "platform/window.h"
#include "platform/window_probe.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/gl.h"
#include "platform/services.h"
#include "platform/win32/win32.h"

namespace {
constexpr const char* WINDOW_CLASS = "QuorvexClass";

HWND gameWindow = nullptr;
HDC windowDC = nullptr;
HGLRC renderContext = nullptr;
bool fullScreenWanted = false;
bool fullScreenInForce = false;
DEVMODEA fullScreenMode = {};
void (*creationDispatch)(const Message&) = nullptr;
// Kept for the end of the session, which cannot wait for the queue.
void (*sessionDispatch)(const Message&) = nullptr;

void createRenderContext(HWND window) {
    windowDC = GetDC(window);
    // Zero bit counts let the driver pick the closest format; no depth or
    // stencil buffer is wanted.
    PIXELFORMATDESCRIPTOR format = {};
    format.nSize = sizeof(format);
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.iPixelType = PFD_TYPE_RGBA;
    SetPixelFormat(windowDC, ChoosePixelFormat(windowDC, &format), &format);
    renderContext = wglCreateContext(windowDC);
    if (!renderContext || !wglMakeCurrent(windowDC, renderContext)) {
        std::fprintf(stderr, "Quorvex: cannot create an OpenGL context (error %lu)\n",
                     GetLastError());
        return;
    }
    // One frame per refresh where the driver offers the extension.
    using SwapInterval = BOOL(WINAPI*)(int);
    auto setSwapInterval = reinterpret_cast<SwapInterval>(
        reinterpret_cast<void*>(wglGetProcAddress("wglSwapIntervalEXT")));
    if (setSwapInterval) setSwapInterval(1);
}

// The game's key names keep the virtual-key values: a named key passes as it is.
Key keyFor(WPARAM virtualKey) {
    if ((virtualKey >= KeyA && virtualKey <= KeyZ) || (virtualKey >= Key0 && virtualKey <= Key9) ||
        (virtualKey >= KeyLeft && virtualKey <= KeyDown)) {
        return static_cast<Key>(virtualKey);
    }
    switch (virtualKey) {
        case VK_ESCAPE:
        case VK_SPACE:
        case VK_RETURN:
        case VK_BACK:
        case VK_TAB:
            return static_cast<Key>(virtualKey);
        default:
            return KeyNone;
    }
}

Message translate(UINT kind, WPARAM wParam) {
    switch (kind) {
        case WM_DESTROY:
            return {MsgDestroy, KeyNone};
        case WM_KEYDOWN:
            return {MsgKeyDown, keyFor(wParam)};
        case WM_KEYUP:
            return {MsgKeyUp, keyFor(wParam)};
        case WM_LBUTTONDOWN:
            return {MsgLeftButtonDown, KeyNone};
        case WM_LBUTTONUP:
            return {MsgLeftButtonUp, KeyNone};
        case WM_KILLFOCUS:
            return {MsgFocusLost, KeyNone};
        default:
            return {MsgOther, KeyNone};
    }
}

// Mouse motion, other buttons, system keys (Alt combinations, F10) and
// everything non-client go to the default procedure, as does the close
// command, which destroys the window.
LRESULT CALLBACK windowProcedure(HWND window, UINT kind, WPARAM wParam, LPARAM lParam) {
    if (kind == WM_CREATE) {
        // The start-up runs here, inside CreateWindowEx; what it calls may
        // already ask for the window.
        gameWindow = window;
        createRenderContext(window);
        if (renderContext && creationDispatch) creationDispatch(Message{MsgCreate, KeyNone});
        return 0;
    }
    // Logoff or shutdown: the process may end as soon as the answer is
    // given, before the loop reads another message, so the run is saved here.
    if (kind == WM_QUERYENDSESSION || (kind == WM_ENDSESSION && wParam)) {
        if (sessionDispatch) sessionDispatch(Message{MsgSaveRun, KeyNone});
        return kind == WM_QUERYENDSESSION ? TRUE : 0;
    }
    Message message = translate(kind, wParam);
    if (message.kind == MsgOther) return DefWindowProcA(window, kind, wParam, lParam);
    queueMessage(message);
    return 0;
}
}  // namespace

HWND gameWindowHandle() {
    return gameWindow;
}

void requestDisplayMode(int bitsPerPixel, uint32_t width, uint32_t height) {
    fullScreenWanted = true;
    fullScreenMode = {};
    fullScreenMode.dmSize = sizeof(fullScreenMode);
    fullScreenMode.dmBitsPerPel = static_cast<DWORD>(bitsPerPixel);
    fullScreenMode.dmPelsWidth = width;
    fullScreenMode.dmPelsHeight = height;
    fullScreenMode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
}

namespace {
// The shipped names are at most this long (Sounds/level_complete_1.wav).
constexpr size_t LONGEST_NAME = 27;

std::string narrow(const std::wstring& text) {
    int size = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return std::string();
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, out.data(), size, nullptr, nullptr);
    out.resize(static_cast<size_t>(size - 1));
    return out;
}

// The game opens every file by a path relative to its folder. Where Windows
// limits paths to MAX_PATH, a folder too deep for the names in it cannot be
// the working folder (the process then starts in another one), or every open
// in it fails: either way each file would be reported missing. Say what is
// wrong instead, once.
bool gameFolderPathFits() {
    std::wstring program(32768, L'\0');
    DWORD length = GetModuleFileNameW(nullptr, program.data(), 32768);
    program.resize(length);
    if (program.rfind(L"\\\\?\\", 0) == 0) program.erase(0, 4);
    std::wstring folder = program.substr(0, program.find_last_of(L'\\'));
    length = GetCurrentDirectoryW(0, nullptr);
    std::wstring current(length, L'\0');
    current.resize(GetCurrentDirectoryW(length, current.data()));

    bool tooLong = false;
    if (current.size() + 1 + LONGEST_NAME >= MAX_PATH) {
        // Where the system takes long paths a long name is merely not found.
        const wchar_t* probe = L"quorvex-long-path-probe.wav";
        tooLong = GetFileAttributesW(probe) == INVALID_FILE_ATTRIBUTES &&
                  GetLastError() != ERROR_FILE_NOT_FOUND;
        folder = current;
    } else if (folder.size() + 1 + LONGEST_NAME >= MAX_PATH &&
               CompareStringOrdinal(folder.c_str(), -1, current.c_str(), -1, TRUE) != CSTR_EQUAL &&
               GetFileAttributesW(L"Video.ini") == INVALID_FILE_ATTRIBUTES) {
        tooLong = true;  // started elsewhere, as the system could not start it there
    }
    if (!tooLong) return true;
    std::string text = "The game folder's path is too long for Windows: " + narrow(folder);
    showMessageBox("Error", text.c_str());
    return false;
}
}  // namespace

bool initVideo() {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.lpszClassName = WINDOW_CLASS;
    // The program's icon (its resources) in the title bar and the task bar.
    windowClass.hIcon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1));
    if (!RegisterClassA(&windowClass)) {
        std::fprintf(stderr, "Quorvex: cannot register the window class (error %lu)\n",
                     GetLastError());
        return false;
    }
    // Windows always has a desktop; Wine without an X server has none, and no
    // window can be made there.
    HWND probe =
        CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    if (!probe) {
        std::fprintf(stderr,
                     "Quorvex: cannot open the display: no window can be made (error %lu)\n",
                     GetLastError());
        return false;
    }
    DestroyWindow(probe);
    return gameFolderPathFits();
}

bool createGameWindow(const char* title, uint32_t width, uint32_t height,
                      void (*dispatch)(const Message&)) {
    // A temporary change of this process only, never stored as the system's mode.
    if (fullScreenWanted) {
        fullScreenInForce =
            ChangeDisplaySettingsA(&fullScreenMode, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL;
    }
    int w = width > 0 ? static_cast<int>(width) : 1;
    int h = height > 0 ? static_cast<int>(height) : 1;
    creationDispatch = dispatch;
    sessionDispatch = dispatch;
    gameWindow = CreateWindowExA(0, WINDOW_CLASS, title, WS_POPUP, 0, 0, w, h, nullptr, nullptr,
                                 nullptr, nullptr);
    creationDispatch = nullptr;
    if (!gameWindow) {
        std::fprintf(stderr, "Quorvex: cannot create the window (error %lu)\n", GetLastError());
        return false;
    }
    return renderContext != nullptr;
}

bool gameWindowFullScreen() {
    return fullScreenInForce;
}

bool windowFitsDisplay(uint32_t width, uint32_t height) {
    // The window opens at (0, 0) of the primary display.
    return width <= static_cast<uint32_t>(GetSystemMetrics(SM_CXSCREEN)) &&
           height <= static_cast<uint32_t>(GetSystemMetrics(SM_CYSCREEN));
}

bool gameWindowHidden() {
    return gameWindow && (!IsWindowVisible(gameWindow) || IsIconic(gameWindow));
}

void showGameWindow() {
    if (gameWindow) ShowWindow(gameWindow, SW_SHOW);
}

void swapGameWindow() {
    if (windowDC) SwapBuffers(windowDC);
}

void getGameWindowRect(int* x, int* y, int* width, int* height) {
    *x = *y = *width = *height = 0;
    RECT rect;
    if (!gameWindow || !GetWindowRect(gameWindow, &rect)) return;
    *x = rect.left;
    *y = rect.top;
    *width = rect.right - rect.left;
    *height = rect.bottom - rect.top;
}

bool isGameWindowBorderless() {
    if (!gameWindow) return false;
    LONG_PTR style = GetWindowLongPtrA(gameWindow, GWL_STYLE);
    return (style & (WS_CAPTION | WS_THICKFRAME | WS_BORDER)) == 0;
}

bool displayModeRequested(int* bitsPerPixel, uint32_t* width, uint32_t* height) {
    *bitsPerPixel = static_cast<int>(fullScreenMode.dmBitsPerPel);
    *width = fullScreenMode.dmPelsWidth;
    *height = fullScreenMode.dmPelsHeight;
    return fullScreenWanted;
}

void cancelDisplayModeRequest() {
    fullScreenWanted = false;
    fullScreenInForce = false;
    fullScreenMode = {};
}
