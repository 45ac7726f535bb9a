#include "platform/events.h"

#include <SDL.h>

#include "platform/sdl/sdl_window.h"

namespace {
// The game only reads Escape, but every key it has a name for is recorded so
// holding any key behaves alike.
Key keyFor(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<Key>(KeyA + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<Key>(Key0 + (key - SDLK_0));
    switch (key) {
        case SDLK_ESCAPE:
            return KeyEscape;
        case SDLK_SPACE:
            return KeySpace;
        case SDLK_RETURN:
            return KeyReturn;
        case SDLK_BACKSPACE:
            return KeyBackspace;
        case SDLK_TAB:
            return KeyTab;
        case SDLK_LEFT:
            return KeyLeft;
        case SDLK_UP:
            return KeyUp;
        case SDLK_RIGHT:
            return KeyRight;
        case SDLK_DOWN:
            return KeyDown;
        default:
            return KeyNone;
    }
}
}  // namespace

bool pollMessage(Message* message) {
    message->key = KeyNone;
    // Found by an X error while drawing: no event of its own may follow.
    if (sdlGameWindowJustDestroyed()) {
        message->kind = MsgDestroy;
        return true;
    }
    SDL_Event event;
    if (!SDL_PollEvent(&event)) return false;
    message->kind = MsgOther;
    switch (event.type) {
        case SDL_SYSWMEVENT:
            sdlNoteSystemEvent(event.syswm.msg);
            if (sdlGameWindowJustDestroyed()) message->kind = MsgDestroy;
            break;
        case SDL_QUIT:
            message->kind = MsgQuit;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) message->kind = MsgDestroy;
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) message->kind = MsgFocusLost;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Alt combinations and F10 are system keys: they never reach the game.
            if ((event.key.keysym.mod & KMOD_ALT) || event.key.keysym.sym == SDLK_F10) break;
            message->kind = event.type == SDL_KEYDOWN ? MsgKeyDown : MsgKeyUp;
            message->key = keyFor(event.key.keysym.sym);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) message->kind = MsgLeftButtonDown;
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) message->kind = MsgLeftButtonUp;
            break;
        default:
            break;
    }
    return true;
}

bool waitForMessage(uint32_t timeoutMs) {
    return SDL_WaitEventTimeout(nullptr, static_cast<int>(timeoutMs)) == 1;
}

void waitForMessage() {
    SDL_WaitEvent(nullptr);
}
