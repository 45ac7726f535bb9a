#include "game/frame.h"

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
    glVertex2f(-1, 0.85f);
    glVertex2f(-1, 1);
    glVertex2f(1, 1);
    glVertex2f(1, 0.85f);
    glEnd();
    const float outline[4][2] = {{-1, 0.85f}, {-1, 0.99f}, {1, 0.99f}, {1, 0.85f}};
    drawLineLoop(outline, 4, 5);
}

void updatePlayfield() {
    // A ball update can end the game and refill the tables: re-read the count.
    for (int i = 0; i < balls.count; ++i) updateBall(i);
    syncBallSprites();
    updateBrickWobble();
    updatePaddles();
    animateSprites();
    drawSprites();
    updateBonuses();
    updateParticles();
    drawParticles();
    countBricksLeft();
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
}  // namespace

void drawFrame() {
    glClear(GL_COLOR_BUFFER_BIT);
    handleEscape();
    drawBackground();
    drawHudBar();
    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
    updatePlayfield();
    drawHudTexts();
    restBallOnPaddle();
    if (gameState.menuVisible)
        drawMenu();
    else
        checkLevelComplete();
}

void renderFrame() {
    drawFrame();
    swapGameWindow();
}
