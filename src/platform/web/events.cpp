#include "platform/events.h"

#include <emscripten.h>

#include "platform/gl.h"

namespace {
// The kinds of input the page queues (page/pre.js numbers them the same).
enum PageEventKind {
    PageKeyDown = 0,
    PageKeyUp = 1,
    PageButtonDown = 2,
    PageButtonUp = 3,
    PageQuit = 4,
    PageFocusLost = 5,
    PageSaveRun = 6,
    PageResize = 7,
    // Only wakes a waiting loop (a message of no kind): the cursor is read
    // where it is drawn.
    PageCursorMoved = 8,
};

// The page sends DOM key codes, which for the keys the game has names for are
// the values of its Key names.
Key keyFor(int domKey) {
    bool letterOrDigit = (domKey >= KeyA && domKey <= KeyZ) || (domKey >= Key0 && domKey <= Key9);
    switch (domKey) {
        case KeyEscape:
        case KeySpace:
        case KeyReturn:
        case KeyBackspace:
        case KeyTab:
        case KeyLeft:
        case KeyUp:
        case KeyRight:
        case KeyDown:
        // The page's gamepad, under the same codes.
        case KeyPadA:
        case KeyPadStart:
        case KeyPadLeft:
        case KeyPadRight:
        case KeyStickLeft:
        case KeyStickRight:
            return static_cast<Key>(domKey);
        default:
            return letterOrDigit ? static_cast<Key>(domKey) : KeyNone;
    }
}
}  // namespace

// Packs the next event as kind * 65536 + key code, or returns -1.
EM_JS(int, pageNextEvent, (), { return Quorvex.nextEvent(); });
// The game's loop ends with the quit request it takes: the page then shows
// that the game has ended (a tab cannot close itself).
EM_JS(void, pageGameEnding, (), { setTimeout(Quorvex.showEnded, 0); });
// Gives the canvas the device pixels the page now shows it on.
EM_JS(void, pageResizeCanvas, (int* width, int* height), {
    var size = Quorvex.resizeCanvas();
    HEAP32[width >> 2] = size.width;
    HEAP32[height >> 2] = size.height;
});
// Also ends when the hidden page is shown again, for the loop to look at it.
EM_ASYNC_JS(bool, pageWaitForEventFor, (double milliseconds),
            { return await Quorvex.waitForEvent(milliseconds); });

bool pollMessage(Message* message) {
    int event = pageNextEvent();
    if (event < 0) return false;
    message->key = KeyNone;
    switch (event >> 16) {
        case PageKeyDown:
        case PageKeyUp:
            message->kind = (event >> 16) == PageKeyDown ? MsgKeyDown : MsgKeyUp;
            message->key = keyFor(event & 0xffff);
            break;
        case PageButtonDown:
            message->kind = MsgLeftButtonDown;
            break;
        case PageButtonUp:
            message->kind = MsgLeftButtonUp;
            break;
        case PageQuit:
            message->kind = MsgQuit;
            pageGameEnding();
            break;
        case PageFocusLost:
            message->kind = MsgFocusLost;
            break;
        case PageSaveRun:
            message->kind = MsgSaveRun;
            break;
        case PageResize: {
            // Between frames: the next one is drawn whole at the new size.
            int width, height;
            pageResizeCanvas(&width, &height);
            glViewport(0, 0, width, height);
            message->kind = MsgResized;
            break;
        }
        default:
            message->kind = MsgOther;
            break;
    }
    return true;
}

bool waitForMessage(uint32_t timeoutMs) {
    return pageWaitForEventFor(timeoutMs);
}
