#include "game/frame.h"

#include "assets/starfield.h"
#include "assets/text.h"
#include "assets/textures.h"
#include "core/game_state.h"
#include "game/captions.h"
#include "game/flow.h"
#include "game/game.h"
#include "game/menu.h"
#include "game/rules.h"
#include "platform/cursor.h"
#include "platform/lines.h"
#include "platform/window.h"
#include "playfield/ball.h"
#include "playfield/bricks.h"
#include "playfield/geometry.h"
#include "playfield/paddle.h"
#include "render/draw.h"
#include "render/quad.h"

namespace {
void drawBackground() {
    setColour(1, 1, 1, 1);
    // The sky's texture has no alpha channel, so blending it gives the pixels
    // of drawing it opaque, and it covers the whole window: opaque, it needs
    // neither the blend nor a clear before it.
    if (drawShortcuts)
        setBlending(false);
    else
        setBlending(true);
    // Every frame leaves texturing on, but the very first one finds it off.
    setTexturing(true);
    bindTextureForQuad(starfieldTexture, 1, 2, 2);
    drawFullScreenQuad();
    setBlending(true);
}

void drawHudBar() {
    setTexturing(false);
    setColour(0.5f, 0.25f, 0, 0.25f);
    beginQuads();
    vertex(-1, PLAYFIELD_TOP);
    vertex(-1, 1);
    vertex(1, 1);
    vertex(1, PLAYFIELD_TOP);
    endQuads();
    const float outline[4][2] = {{-1, PLAYFIELD_TOP}, {-1, 0.99f}, {1, 0.99f}, {1, PLAYFIELD_TOP}};
    drawLineLoop(outline, 4, 5);
}

void restBallOnPaddle() {
    Playfield& pf = game.playfield;
    if (gameState.ballLaunched || pf.balls.count == 0 || pf.paddles.count == 0) return;
    pf.balls[0].x = pf.paddles[0].x;
    pf.balls[0].y = static_cast<float>(static_cast<double>(pf.paddles[0].y) + 0.025);
}

void updatePlayfield(int paddleCursorX) {
    Playfield& pf = game.playfield;
    updateBalls();
    syncBallSprites(pf);
    updateBrickWobble(pf);
    updatePaddles(pf, paddleCursorX);
    animateSprites(pf.sprites);
    updateBonuses(pf.bonuses);
    updateParticles(pf.particles);
    countBricksLeft(pf);
    // After the ball's sprite was placed: the resting ball is seen there next frame.
    restBallOnPaddle();
}

void drawHudTexts() {
    setTexturing(false);
    setColour(1, 0, 0, 0.5f);
    drawText(0, -0.925f, 0.9125f, "Scores : %d", gameState.score);
    setColour(0, 1, 0, 0.5f);
    drawText(0, 0.4f, 0.9125f, "Bricks left : %d", gameState.bricksLeft);
    setColour(1, 1, 1, 0.5f);
    drawText(0, -0.3f, 0.9125f, "Count lives : %d", gameState.lives);
    setTexturing(true);
}

void clearUnlessCovered() {
    if (!drawShortcuts) clearFrame();
}

// What a frame shows that its own steps take away before it ends: the
// bonuses before the paddle caught some and the bottom took others, and the
// menu before a click acted on it.
struct FrameView {
    BonusTable bonuses;
    bool menuShown;
    MenuView menu;  // while menuShown
};
FrameView view;

struct FrameInput {
    int cursorX, cursorY;
};

FrameInput readFrameInput() {
    FrameInput input{};
    frameCursorSource(&input.cursorX, &input.cursorY);
    return input;
}
}  // namespace

void (*frameCursorSource)(int* x, int* y) = getCursorPosition;

void advanceFrame() {
    handleEscape();
    // After the toggle, which may have put the pointer back.
    FrameInput input = readFrameInput();
    setMenuCursor(input.cursorX, input.cursorY);
    updatePlayfield(playCursorX(input.cursorX));
    updateCaptions();
    view.bonuses = game.playfield.bonuses;
    // Before the score that counts the caught bonuses is drawn.
    scoreCaughtBonuses(catchBonuses(game.playfield));
    view.menuShown = gameState.menuVisible;
    if (view.menuShown) {
        updateMenuHover();
        view.menu = currentMenuView();
        handleMenuClicks();
    } else {
        checkLevelComplete();
    }
}

namespace {
// Draws what the frame's steps left, with the view they kept; changes nothing.
void drawGame() {
    clearUnlessCovered();
    drawBackground();
    drawHudBar();
    setTexturing(true);
    setColour(1, 1, 1, 1);
    drawSprites(game.playfield.sprites);
    drawBonuses(view.bonuses);
    drawParticles(game.playfield.particles);
    drawHudTexts();
    if (view.menuShown) drawMenu(view.menu);
    // Over everything else, the menu included.
    drawCaptions();
}

// Everything a menu frame shows that can change: the menu's picture hides
// the playfield and the HUD. The button counts too: a tap's release waits for
// the frame that saw the press, and then comes with no event of its own. A
// caption over the menu fades by the frame clock, so it counts as well.
struct MenuLook {
    int cursorX, cursorY;
    int itemCount;
    bool mouseHeld;
    bool scoresPanelOpen, creditsPanelOpen;
    int totalScore, totalBricks;
    const CaptionArea* captionArea;
    float captionAlpha;
    bool operator==(const MenuLook&) const = default;
};

MenuLook menuLook() {
    Caption caption{};
    bool shown = currentCaption(&caption);
    return MenuLook{.cursorX = gameState.cursorX,
                    .cursorY = gameState.cursorY,
                    .itemCount = game.menuItems.count,
                    .mouseHeld = gameState.mouseHeld,
                    .scoresPanelOpen = gameState.scoresPanelOpen,
                    .creditsPanelOpen = gameState.creditsPanelOpen,
                    .totalScore = gameState.totalScore,
                    .totalBricks = gameState.totalBricks,
                    .captionArea = shown ? caption.area : nullptr,
                    .captionAlpha = shown ? caption.alpha : 0.0f};
}

// The look of the last presented frame, while that frame showed the menu.
MenuLook presentedLook;
bool presentedMenu;
}  // namespace

void drawFrame() {
    advanceFrame();
    drawGame();
}

bool drawFrameIfChanged(bool messagesSinceLastFrame) {
    advanceFrame();
    // Holding the button acts on the menu every frame, and any event (motion,
    // a key, the window shown again) may change what must be on screen.
    bool idle = view.menuShown && presentedMenu && !gameState.mouseHeld &&
                !messagesSinceLastFrame && menuLook() == presentedLook;
    if (idle) return false;
    drawGame();
    // The look is only compared while the presented frame shows the menu.
    presentedMenu = gameState.menuVisible;
    if (presentedMenu) presentedLook = menuLook();
    return true;
}

bool menuStandsStill() {
    // The Escape timer counts frames, so it must reach its mark first; the
    // game-over caption fades by the clock.
    Caption caption;
    return gameState.menuVisible && presentedMenu && !gameState.mouseHeld &&
           gameState.escTimer >= 1.0f && !currentCaption(&caption) && menuLook() == presentedLook;
}

void renderFrame() {
    drawFrame();
    swapGameWindow();
}
