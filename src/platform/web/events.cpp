#include "platform/events.h"

#include "platform/web/page_bridge.h"

namespace {
// The page keeps DOM key codes, which for these keys are the Windows
// virtual-key codes the game uses; like the desktop, other keys give 0.
int virtualKeyFor(int domKey) {
    bool letterOrDigit = (domKey >= 'A' && domKey <= 'Z') || (domKey >= '0' && domKey <= '9');
    bool named = domKey == VK_ESCAPE_CODE || domKey == 0x20 || domKey == 0x0D || domKey == 0x08 ||
                 domKey == 0x09 || (domKey >= 0x25 && domKey <= 0x28);
    return letterOrDigit || named ? domKey : 0;
}
}  // namespace

// Packs the next event as kind * 65536 + key code, or returns -1.
EM_JS(int, pageNextEvent, (), { return Quorvex.nextEvent(); });
// The game's loop ends with the quit request it takes: the page then shows
// that the game has ended (a tab cannot close itself).
EM_JS(void, pageGameEnding, (), { setTimeout(Quorvex.showEnded, 0); });

bool pollMessage(Message* message) {
    int event = pageNextEvent();
    if (event < 0) return false;
    message->key = 0;
    switch (event >> 16) {
        case PageKeyDown:
        case PageKeyUp:
            message->kind = (event >> 16) == PageKeyDown ? MsgKeyDown : MsgKeyUp;
            message->key = virtualKeyFor(event & 0xffff);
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
        default:
            message->kind = MsgOther;
            break;
    }
    return true;
}
