#include "platform/events.h"

#include <SDL.h>

namespace {
// The game's key codes are the Windows virtual-key codes; it only reads Escape,
// but every key is recorded so holding any key behaves alike.
int virtualKeyFor(SDL_Keycode key) {
    if (key == SDLK_ESCAPE) return VK_ESCAPE_CODE;
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    switch (key) {
        case SDLK_SPACE:
            return 0x20;
        case SDLK_RETURN:
            return 0x0D;
        case SDLK_BACKSPACE:
            return 0x08;
        case SDLK_TAB:
            return 0x09;
        case SDLK_LEFT:
            return 0x25;
        case SDLK_UP:
            return 0x26;
        case SDLK_RIGHT:
            return 0x27;
        case SDLK_DOWN:
            return 0x28;
        default:
            return 0;
    }
}
}  // namespace

bool pollMessage(Message* message) {
    SDL_Event event;
    if (!SDL_PollEvent(&event)) return false;
    message->kind = MsgOther;
    message->key = 0;
    switch (event.type) {
        case SDL_QUIT:
            message->kind = MsgQuit;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) message->kind = MsgDestroy;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Alt combinations and F10 are system keys: they never reach the game.
            if ((event.key.keysym.mod & KMOD_ALT) || event.key.keysym.sym == SDLK_F10) break;
            message->kind = event.type == SDL_KEYDOWN ? MsgKeyDown : MsgKeyUp;
            message->key = virtualKeyFor(event.key.keysym.sym);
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
