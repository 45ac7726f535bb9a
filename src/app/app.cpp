#include "app/app.h"

#include "app/input_latch.h"
#include "app/video_settings.h"
#include "assets/manifest.h"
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
    gameState.menuVisible = true;      // 10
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
            pressInput(message.key);
            break;
        case MsgKeyUp:
            releaseInput(message.key);
            break;
        case MsgLeftButtonDown:
            pressInput(LEFT_BUTTON_INPUT);
            onLeftButtonDown();
            break;
        case MsgLeftButtonUp:
            releaseInput(LEFT_BUTTON_INPUT);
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
    if (gameWindowHidden()) {
        // Nothing drawn could be seen: sleep until something happens, and
        // let the game stand still meanwhile, as it does in the menu.
        waitForMessage();
        gameState.lastMs = millisecondClock();
        return PassWaited;
    }
    advanceFrameClock(millisecondClock());
    renderFrame();
    finishInputFrame();
    // The pointer stays in the window while playing; the menu, and Escape at
    // once, let it go.
    confineCursor(!gameState.menuVisible && !keyDown[KeyEscape]);
    return PassRenderedFrame;
}

int runGame() {
    if (!initVideo()) return 1;
    endOnTerminationSignals();  // after SDL's start, which sets up handlers of its own
    readVideoSettings("Video.ini");
    if (!createGameWindow("Quorvex", gameState.screenWidth, gameState.screenHeight)) return 1;
    refuseUnreachableDisplayMode();
    windowProc(Message{MsgCreate, KeyNone});
    showGameWindow();
    gameState.lastMs = millisecondClock();
    while (runLoopPass() != PassQuit) {
    }
    return 0;
}
