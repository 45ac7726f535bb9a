#include "game/frame.h"

#include <cstdint>

#include "assets/starfield.h"
#include "assets/text.h"
#include "assets/textures.h"
#include "core/game_state.h"
#include "game/flow.h"
#include "game/menu.h"
#include "platform/gl.h"
#include "platform/window.h"
#include "playfield/ball.h"
#include "playfield/bonuses.h"
#include "playfield/bricks.h"
#include "playfield/paddle.h"
#include "playfield/particles.h"
#include "playfield/sprites.h"

void drawFullScreenQuad() {
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, 1);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(1, 0);
    glVertex2f(1, -1);
    glEnd();
}

namespace {
void drawBackground() {
    glColor4f(1, 1, 1, 1);
    // The sky's texture has no alpha channel, so blending it gives the pixels
    // of drawing it opaque, and it covers the whole window: opaque, it needs
    // neither the blend nor a clear before it.
    if (drawShortcuts)
        glDisable(GL_BLEND);
    else
        glEnable(GL_BLEND);
    // Every frame leaves texturing on, but the very first one finds it off.
    glEnable(GL_TEXTURE_2D);
    bindTextureForQuad(starfieldTexture, 1, 2, 2);
    drawFullScreenQuad();
    glEnable(GL_BLEND);
}

void drawHudBar() {
    glDisable(GL_TEXTURE_2D);
    glColor4f(0.5f, 0.25f, 0, 0.25f);
    glBegin(GL_QUADS);
    glVertex2f(-1, 0.85f);
    glVertex2f(-1, 1);
    glVertex2f(1, 1);
    glVertex2f(1, 0.85f);
    glEnd();
    glLineWidth(5);
    glBegin(GL_LINE_LOOP);
    glVertex2f(-1, 0.85f);
    glVertex2f(-1, 0.99f);
    glVertex2f(1, 0.99f);
    glVertex2f(1, 0.85f);
    glEnd();
    glLineWidth(1);
}

void drawHudTexts() {
    glDisable(GL_TEXTURE_2D);
    glColor4f(1, 0, 0, 0.5f);
    drawText(0, -0.925f, 0.9125f, "Scores : %d", gameState.score);
    glColor4f(0, 1, 0, 0.5f);
    drawText(0, 0.4f, 0.9125f, "Bricks left : %d", gameState.bricksLeft);
    glColor4f(1, 1, 1, 0.5f);
    drawText(0, -0.3f, 0.9125f, "Count lives : %d", gameState.lives);
    glEnable(GL_TEXTURE_2D);
}

void restBallOnPaddle() {
    if (gameState.ballLaunched || balls.count == 0 || paddles.count == 0) return;
    balls[0].x = paddles[0].x;
    balls[0].y = static_cast<float>(static_cast<double>(paddles[0].y) + 0.025);
}

// Everything after the Escape step. Without drawing it keeps every step that
// changes the game, in the same order; the capsules are still drawn as they
// fall, into a back buffer that is never shown.
void frameSteps(bool draw) {
    if (draw) {
        drawBackground();
        drawHudBar();
        glEnable(GL_TEXTURE_2D);
        glColor4f(1, 1, 1, 1);
    }
    // A ball update can end the game and refill the tables: re-read the count.
    for (int i = 0; i < balls.count; ++i) updateBall(i);
    syncBallSprites();
    updateBrickWobble();
    updatePaddles();
    animateSprites();
    if (draw) drawSprites();
    updateBonuses();
    updateParticles();
    if (draw) drawParticles();
    countBricksLeft();
    if (draw) drawHudTexts();
    restBallOnPaddle();
    if (!gameState.menuVisible) {
        checkLevelComplete();
    } else if (draw) {
        drawMenu();
    } else {
        updateMenuHover();
        handleMenuClicks();
    }
}

void clearUnlessCovered() {
    if (!drawShortcuts) glClear(GL_COLOR_BUFFER_BIT);
}

// Everything a menu frame shows that can change: the menu's picture hides
// the playfield and the HUD. The button counts too: a tap's release waits for
// the frame that saw the press, and then comes with no event of its own.
struct MenuLook {
    int cursorX, cursorY;
    int itemCount;
    uint8_t mouseHeld;
    uint8_t scoresPanelOpen, creditsPanelOpen;
    int totalScore, totalBricks;
    bool operator==(const MenuLook&) const = default;
};

MenuLook menuLook() {
    return MenuLook{gameState.cursorX,    gameState.cursorY,         menuItems.count,
                    gameState.mouseHeld,  gameState.scoresPanelOpen, gameState.creditsPanelOpen,
                    gameState.totalScore, gameState.totalBricks};
}

// The look of the last presented frame, while that frame showed the menu.
MenuLook presentedLook;
bool presentedMenu;
}  // namespace

void drawFrame() {
    // Draws nothing, so it may come before the clear.
    handleEscape();
    clearUnlessCovered();
    frameSteps(true);
}

bool drawFrameIfChanged(bool messagesSinceLastFrame) {
    handleEscape();
    // Holding the button acts on the menu every frame, and any event (motion,
    // a key, the window shown again) may change what must be on screen.
    bool idle = gameState.menuVisible && presentedMenu && !gameState.mouseHeld &&
                !messagesSinceLastFrame && menuLook() == presentedLook;
    if (!idle) clearUnlessCovered();
    frameSteps(!idle);
    if (!idle) {
        presentedLook = menuLook();
        presentedMenu = gameState.menuVisible;
    } else if (!gameState.menuVisible || !(menuLook() == presentedLook)) {
        presentedMenu = false;  // the steps changed what is shown: draw the next frame
    }
    return !idle;
}

void renderFrame() {
    drawFrame();
    swapGameWindow();
}
