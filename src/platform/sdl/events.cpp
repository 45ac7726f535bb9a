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

// The pad reports its controls as keys: one message per event, so the rare
// event that means two (the stick swung from one side to the other) leaves
// the second waiting here.
Message padWaiting;
bool padMessageWaiting = false;
// The stick leans a way past half its travel and straightens below a third,
// so a stick held near the mark does not flicker.
int stickLean = 0;

Key padKeyFor(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return KeyPadA;
        case SDL_CONTROLLER_BUTTON_START:
            return KeyPadStart;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return KeyPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return KeyPadRight;
        default:
            return KeyNone;
    }
}

Key stickKey(int lean) {
    return lean < 0 ? KeyStickLeft : KeyStickRight;
}

void translateStick(Sint16 value, Message* message) {
    int lean = value <= -16384 ? -1 : value >= 16384 ? 1 : stickLean;
    if (value > -10923 && value < 10923) lean = 0;
    if (lean == stickLean) return;
    int before = stickLean;
    stickLean = lean;
    if (before != 0) {
        *message = {MsgKeyUp, stickKey(before)};
        if (lean != 0) {
            padWaiting = {MsgKeyDown, stickKey(lean)};
            padMessageWaiting = true;
        }
    } else {
        *message = {MsgKeyDown, stickKey(lean)};
    }
}
}  // namespace

bool pollMessage(Message* message) {
    message->key = KeyNone;
    if (padMessageWaiting) {
        padMessageWaiting = false;
        *message = padWaiting;
        return true;
    }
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
        case SDL_CONTROLLERDEVICEADDED:
            // Kept open for the rest of the run: SDL closes it when it goes.
            SDL_GameControllerOpen(event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            message->key = padKeyFor(event.cbutton.button);
            if (message->key != KeyNone)
                message->kind = event.type == SDL_CONTROLLERBUTTONDOWN ? MsgKeyDown : MsgKeyUp;
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                translateStick(event.caxis.value, message);
            break;
        default:
            break;
    }
    return true;
}

bool waitForMessage(uint32_t timeoutMs) {
    return SDL_WaitEventTimeout(nullptr, static_cast<int>(timeoutMs)) == 1;
}
