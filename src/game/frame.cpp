#include "game/frame.h"

#include "assets/quad.h"
#include "assets/starfield.h"
#include "assets/text.h"
#include "assets/textures.h"
#include "core/game_state.h"
#include "game/captions.h"
#include "game/flow.h"
#include "game/menu.h"
#include "platform/gl.h"
#include "platform/lines.h"
#include "platform/window.h"
#include "playfield/ball.h"
#include "playfield/bonuses.h"
#include "playfield/bricks.h"
#include "playfield/geometry.h"
#include "playfield/paddle.h"
#include "playfield/particles.h"
#include "playfield/sprites.h"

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
    glVertex2f(-1, PLAYFIELD_TOP);
    glVertex2f(-1, 1);
    glVertex2f(1, 1);
    glVertex2f(1, PLAYFIELD_TOP);
    glEnd();
    const float outline[4][2] = {{-1, PLAYFIELD_TOP}, {-1, 0.99f}, {1, 0.99f}, {1, PLAYFIELD_TOP}};
    drawLineLoop(outline, 4, 5);
}

void restBallOnPaddle() {
    if (gameState.ballLaunched || balls.count == 0 || paddles.count == 0) return;
    balls[0].x = paddles[0].x;
    balls[0].y = static_cast<float>(static_cast<double>(paddles[0].y) + 0.025);
}

void updatePlayfield() {
    updateBalls();
    syncBallSprites();
    updateBrickWobble();
    updatePaddles();
    animateSprites();
    updateBonuses();
    updateParticles();
    countBricksLeft();
    // After the ball's sprite was placed: the resting ball is seen there next frame.
    restBallOnPaddle();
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

void clearUnlessCovered() {
    if (!drawShortcuts) glClear(GL_COLOR_BUFFER_BIT);
}

// The frame's steps up to its first draw, after the Escape step and the
// cursor reading: what they leave is what the frame shows.
void updateBeforeDrawing() {
    updatePlayfield();
    updateCaptions();
}

// The rest of the frame: the playfield drawn, then the menu or the
// level-complete check. Without drawing it keeps every step that changes the
// game, in the same order.
void drawAndFinish(bool draw) {
    if (draw) {
        clearUnlessCovered();
        drawBackground();
        drawHudBar();
        glEnable(GL_TEXTURE_2D);
        glColor4f(1, 1, 1, 1);
        drawSprites();
        drawBonuses();
    }
    // Between the capsules and the score that counts them.
    catchBonuses();
    if (draw) {
        drawParticles();
        drawHudTexts();
    }
    if (gameState.menuVisible) {
        updateMenuHover();
        if (draw) drawMenu();
        handleMenuClicks();
    } else {
        checkLevelComplete();
    }
    // Over everything else, the menu included.
    if (draw) drawCaptions();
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
                    .itemCount = menuItems.count,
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
    handleEscape();
    readCursor();
    updateBeforeDrawing();
    drawAndFinish(true);
}

bool drawFrameIfChanged(bool messagesSinceLastFrame) {
    handleEscape();
    readCursor();
    // Judged after the update, so a caption fading by the clock is seen in
    // the frame that changes it.
    updateBeforeDrawing();
    // Holding the button acts on the menu every frame, and any event (motion,
    // a key, the window shown again) may change what must be on screen.
    bool idle = gameState.menuVisible && presentedMenu && !gameState.mouseHeld &&
                !messagesSinceLastFrame && menuLook() == presentedLook;
    drawAndFinish(!idle);
    if (!idle) {
        // The look is only compared while the presented frame shows the menu.
        presentedMenu = gameState.menuVisible;
        if (presentedMenu) presentedLook = menuLook();
    } else if (!gameState.menuVisible || !(menuLook() == presentedLook)) {
        presentedMenu = false;  // the steps changed what is shown: draw the next frame
    }
    return !idle;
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
