#include "app/app.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "app/controls.h"
#include "app/frame_pacer.h"
#include "app/input_latch.h"
#include "app/replay.h"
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
#include "game/game.h"
#include "game/menu.h"
#include "game/options.h"
#include "game/totals.h"
#include "platform/clock.h"
#include "platform/cursor.h"
#include "platform/frame_timing.h"
#include "platform/services.h"
#include "platform/signals.h"
#include "platform/window.h"
#include "playfield/level.h"
#include "render/draw.h"

void startUp() {
    // 1 and 4: createGameWindow has made the render context current before it
    // dispatches the creation message.
    // A replay played without a window needs neither.
    if (!playingReplay()) {
        initAudio();         // 2
        hideSystemCursor();  // 3
    }
    loadAssetManifest("Setting.ini");  // 5
    readTotals();                      // 6
    readOptions();                     // the sound as the player left it
    // 7: a fixed path, not the list's first entry
    loadLevel(game.playfield, startUpLevel(), gameState.cursorX);
    setScoreAndLives(0, 3);                      // 8
    addMenuButtons();                            // 9
    gameState.menuVisible = true;                // 10
    startDrawing();                              // 11
    createFontsForWidth(gameState.screenWidth);  // 12
    seedRandom(startUpSeed());  // 13: the first level's wobble is drawn before this
    buildStarfield();           // 14
}

void windowProc(const Message& message) {
    switch (message.kind) {
        case MsgCreate:
            // A full-screen mode that cannot be had, and a window of its size
            // that would not fit: said before anything is loaded.
            refuseUnreachableDisplayMode();
            startUp();
            break;
        case MsgDestroy:
            // Closed by the window manager or the system: the run is saved
            // on this way out as on "Exit" (a failure is shown, then the game
            // ends as the player chose).
            writeTotals();
            requestQuit();
            break;
        case MsgFocusLost:
            openMenuOnFocusLoss();
            break;
        case MsgSaveRun:
            writeTotals(true);
            break;
        case MsgKeyDown:
            onKeyDown(message.key);
            break;
        case MsgKeyUp:
            onKeyUp(message.key);
            break;
        case MsgLeftButtonDown:
            pressInput(LEFT_BUTTON_INPUT);
            onLeftButtonDown();
            break;
        case MsgLeftButtonUp:
            releaseInput(LEFT_BUTTON_INPUT);
            break;
        case MsgResized:
            followWindowSize();
            break;
        case MsgQuit:
        case MsgOther:
            break;
    }
}

void followWindowSize() {
    int x, y, width, height;
    getGameWindowRect(&x, &y, &width, &height);
    if (width <= 0 || height <= 0 || gameState.screenWidth == 0 || gameState.screenHeight == 0) {
        return;
    }
    // The cursor saved by Escape stays on the same spot of the game.
    gameState.savedCursorX = static_cast<int>(static_cast<int64_t>(gameState.savedCursorX) * width /
                                              gameState.screenWidth);
    gameState.savedCursorY = static_cast<int>(static_cast<int64_t>(gameState.savedCursorY) *
                                              height / gameState.screenHeight);
    gameState.screenWidth = static_cast<uint32_t>(width);
    gameState.screenHeight = static_cast<uint32_t>(height);
    replaceFontsForWidth(gameState.screenWidth);
}

void advanceFrameClock(uint32_t nowMs) {
    // Unsigned subtraction keeps every step exact, also across the 2^32 wrap.
    // A gap longer than MAX_FRAME_STEP_MS (a suspended process or machine, a
    // stall, a debugger) plays as one step of that length: the game slows down
    // for that frame instead of jumping across time the player did not play.
    uint32_t elapsedMs = std::min(nowMs - gameState.lastMs, MAX_FRAME_STEP_MS);
    gameState.dt = gameState.menuVisible ? 0.0f : static_cast<float>(elapsedMs * 0.001);
    gameState.lastMs = nowMs;
}

namespace {
// How often a loop asleep with nothing to do looks whether a signal asked the
// game to end (the handler only sets a flag): hidden, and in the idle menu,
// where every wake costs what the idle menu is there to save.
constexpr uint32_t TERMINATION_CHECK_MS = 500;
constexpr uint32_t IDLE_MENU_TERMINATION_CHECK_MS = 2000;
FramePacer pacer;  // never started: every frame due at once
bool menuIdles;
bool messagesSinceFrame = true;
bool lastFrameIdle;
}  // namespace

void startPacing(bool sleeps, bool idleMenu) {
    startFramePacer(&pacer, sleeps, displayRefreshRate(), microsecondClock());
    menuIdles = idleMenu;
}

LoopPass runLoopPass() {
    if (terminationRequested()) {
        writeTotals(true);
        return PassQuit;
    }
    Message message;
    if (pollMessage(&message)) {
        if (!passMessageDuringReplay(message)) return PassHandledMessage;
        recordMessage(message);
        windowProc(message);
        messagesSinceFrame = true;
        return message.kind == MsgQuit ? PassQuit : PassHandledMessage;
    }
    if (gameWindowHidden()) {
        // Nothing drawn could be seen: sleep until something happens, and
        // let the game stand still meanwhile, as it does in the menu. Woken
        // now and then to see whether the game was asked to end.
        waitForMessage(TERMINATION_CHECK_MS);
        gameState.lastMs = millisecondClock();
        return PassWaited;
    }
    if (lastFrameIdle && !messagesSinceFrame && menuStandsStill() && !showingReplay()) {
        // The idle menu with nothing that changes by the clock: no frame is
        // needed until an event comes, so none is scheduled.
        // Woken now and then to see whether a signal asked the game to end;
        // whatever happened meanwhile comes as a message, which gets a frame.
        waitForMessage(IDLE_MENU_TERMINATION_CHECK_MS);
        return PassWaited;
    }
    uint64_t now = microsecondClock();
    if (now < pacer.nextDueUs) {
        waitForFrameDue(pacer, now);
        return PassWaited;
    }
    uint32_t nowMs = millisecondClock();
    uint32_t stepMs = nowMs - gameState.lastMs;
    const ReplayFrame* shown = nextShownFrame();
    if (shown) {
        for (const Message& m : shown->messages) windowProc(m);
        messagesSinceFrame = messagesSinceFrame || !shown->messages.empty();
        stepMs = shown->stepMs;
        nowMs = gameState.lastMs + stepMs;
    }
    advanceFrameClock(nowMs);
    bool drew = true;
    if (menuIdles)
        drew = drawFrameIfChanged(messagesSinceFrame);
    else
        drawFrame();
    messagesSinceFrame = false;
    if (drew) swapGameWindow();
    uint64_t end = microsecondClock();
    finishInputFrame();
    recordFrame(stepMs);
    if (shown) checkShownFrame();
    // The pointer stays in the window while playing; the menu, and Escape at
    // once, let it go.
    confineCursor(!gameState.menuVisible && !menuKeyHeld());
    finishFrame(&pacer, end, drew);
    lastFrameIdle = menuIdles && !drew;
    return drew ? PassRenderedFrame : PassIdleFrame;
}

int runGame() {
    if (!initVideo()) return 1;
    watchTerminationSignals();  // after SDL's start, which sets up handlers of its own
    readVideoSettings("Video.ini");
    if (!createGameWindow("Quorvex", gameState.screenWidth, gameState.screenHeight, windowProc)) {
        return 1;
    }
    showGameWindow();
    gameState.lastMs = millisecondClock();
    // Unpaced, the loop runs as fast as the swap lets it and draws every
    // frame: what benchmarks of the frame itself want.
    const char* unpaced = std::getenv("QUORVEX_UNPACED");
    bool paced = !(unpaced && std::strcmp(unpaced, "1") == 0);
    startPacing(paced, paced);
    while (runLoopPass() != PassQuit) {
    }
    finishRecording();
    return 0;
}
