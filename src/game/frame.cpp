#include "game/frame.h"

#include "assets/quad.h"
#include "assets/starfield.h"
#include "assets/text.h"
#include "core/game_state.h"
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
    glEnable(GL_BLEND);
    // Every frame leaves texturing on, but the very first one finds it off.
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, starfieldTexture);
    drawFullScreenQuad();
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
}  // namespace

void drawFrame() {
    handleEscape();
    readCursor();
    updatePlayfield();

    glClear(GL_COLOR_BUFFER_BIT);
    drawBackground();
    drawHudBar();
    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
    drawSprites();
    drawBonuses();
    // Between the capsules and the score that counts them.
    catchBonuses();
    drawParticles();
    drawHudTexts();

    if (gameState.menuVisible) {
        updateMenuHover();
        drawMenu();
        handleMenuClicks();
    } else {
        checkLevelComplete();
    }
}

void renderFrame() {
    drawFrame();
    swapGameWindow();
}
