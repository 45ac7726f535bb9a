#include "playfield/bonuses.h"

#include "assets/sound.h"
#include "assets/textures.h"
#include "core/game_state.h"
#include "platform/gl.h"
#include "playfield/ball.h"
#include "playfield/paddle.h"

EntityTable<Bonus, MAX_BONUSES> bonuses;

namespace {
void drawBonus(const Bonus& b) {
    bindTextureSlot(b.textureSlot);
    float left = b.x - b.width / 2.0f;
    float right = b.x + b.width / 2.0f;
    float bottom = b.y - b.height / 2.0f;
    float top = b.y + b.height / 2.0f;
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(left, bottom);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(left, top);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(right, top);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(right, bottom);
    glEnd();
}

void catchBonus(const Bonus& b) {
    if (balls.count > 0) {
        Ball& ball = balls[0];
        if (b.kind == 1) {
            ball.speed += 0.5f;
            if (ball.speed > 4.0f) ball.speed = 4.0f;
        } else {
            ball.speed -= 0.5f;
            if (ball.speed < 0.5f) ball.speed = 0.5f;
        }
    }
    addToTotals(10, 0);
    gameState.score += 10;
    gameState.extraLifeScore += 10;
    playSound(3);
}
}  // namespace

void spawnBonus(float x, float y, float width, float height, int kind) {
    Bonus* b = bonuses.add();
    if (!b) return;
    b->x = x;
    b->y = y;
    b->width = width;
    b->height = height;
    b->kind = kind;
    b->textureSlot = kind == 0 ? 6 : 7;
}

void removeBonus(int index) {
    bonuses.removeAt(index);
}

void updateBonuses() {
    for (int i = 0; i < bonuses.count; ++i) bonuses[i].y -= gameState.dt * 0.5f;
    for (int i = 0; i < bonuses.count; ++i) drawBonus(bonuses[i]);
    // After a removal the capsule that moved into place j waits for the next
    // frame, in both passes.
    if (paddles.count > 0) {
        const Paddle& p = paddles[0];
        for (int j = 0; j < bonuses.count; ++j) {
            const Bonus& b = bonuses[j];
            if (b.y < -0.8f && b.x >= p.x - p.width / 2.0f && b.x <= p.x + p.width / 2.0f) {
                catchBonus(b);
                removeBonus(j);
            }
        }
    }
    for (int i = 0; i < bonuses.count; ++i) {
        if (bonuses[i].y < -1.0f) removeBonus(i);
    }
}
