#include "app/app.h"

#include "app/video_settings.h"
#include "assets/sound.h"
#include "assets/starfield.h"
#include "assets/text.h"
#include "assets/textures.h"
#include "core/game_state.h"
#include "core/random.h"
#include "game/flow.h"
#include "game/frame.h"
#include "game/menu.h"
#include "game/totals.h"
#include "platform/clock.h"
#include "platform/cursor.h"
#include "platform/gl.h"
#include "platform/services.h"
#include "platform/signals.h"
#include "platform/window.h"
#include "playfield/level.h"

void startUp() {
    // 1 and 4: createGameWindow has already made the render context and made it current.
    initAudio();                       // 2
    hideSystemCursor();                // 3
    loadAssetManifest("Setting.ini");  // 5
    readTotals();                      // 6
    loadLevel("Levels/Level_01.lvl");  // 7: this fixed path, not the list's first entry
    setScoreAndLives(0, 3);            // 8
    addMenuButtons();                  // 9
    gameState.menuVisible = 1;         // 10
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);  // 11
    glEnable(GL_BLEND);
    createFontsForWidth(gameState.screenWidth);  // 12
    seedRandom(tickCount());  // 13: the first level's wobble is drawn before this
    buildStarfield();         // 14
}

void windowProc(const Message& message) {
    switch (message.kind) {
        case MsgCreate:
            startUp();
            break;
        case MsgDestroy:
            requestQuit();
            break;
        case MsgKeyDown:
            keyDown[message.key] = 1;
            break;
        case MsgKeyUp:
            keyDown[message.key] = 0;
            break;
        case MsgLeftButtonDown:
            gameState.mouseHeld = 1;
            onLeftButtonDown();
            break;
        case MsgLeftButtonUp:
            gameState.mouseHeld = 0;
            break;
        case MsgQuit:
        case MsgOther:
            break;
    }
}

void advanceFrameClock(uint32_t nowMs) {
    // Unsigned subtraction keeps every step exact, also across the 2^32 wrap.
    gameState.dt =
        gameState.menuVisible ? 0.0f : static_cast<float>((nowMs - gameState.lastMs) * 0.001);
    gameState.lastMs = nowMs;
}

LoopPass runLoopPass() {
    Message message;
    if (pollMessage(&message)) {
        windowProc(message);
        return message.kind == MsgQuit ? PassQuit : PassHandledMessage;
    }
    advanceFrameClock(millisecondClock());
    renderFrame();
    return PassRenderedFrame;
}

int runGame() {
    if (!initVideo()) return 1;
    endOnTerminationSignals();  // after SDL's start, which sets up handlers of its own
    readVideoSettings("Video.ini");
    if (!createGameWindow("Quorvex", gameState.screenWidth, gameState.screenHeight)) return 1;
    windowProc(Message{MsgCreate, KeyNone});
    showGameWindow();
    gameState.lastMs = millisecondClock();
    while (runLoopPass() != PassQuit) {
    }
    return 0;
}
