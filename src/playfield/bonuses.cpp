#include "playfield/bonuses.h"

#include "assets/sound.h"
#include "assets/textures.h"
#include "core/game_state.h"
#include "playfield/ball_record.h"
#include "playfield/geometry.h"
#include "playfield/kinds.h"
#include "playfield/paddle.h"
#include "playfield/points.h"
#include "render/quad.h"

namespace {
void drawBonus(const Bonus& b) {
    bindTextureSlotForQuad(b.textureSlot, 1.0f, b.width, b.height);
    float left = b.x - b.width / 2.0f;
    float right = b.x + b.width / 2.0f;
    float bottom = b.y - b.height / 2.0f;
    float top = b.y + b.height / 2.0f;
    drawTexturedQuad(left, bottom, right, top);
}

void catchBonus(const Bonus& b) {
    if (balls.count > 0) {
        Ball& ball = balls[0];
        float change = capsuleKinds[b.kind].speedChange;
        ball.speed += change;
        if (change > 0 && ball.speed > BALL_MAX_SPEED) ball.speed = BALL_MAX_SPEED;
        if (change < 0 && ball.speed < BALL_MIN_SPEED) ball.speed = BALL_MIN_SPEED;
    }
    addPoints(10);
    playSound(SoundCapsuleCaught);
}
}  // namespace

void spawnBonus(float x, float y, float width, float height, int kind) {
    if (!isCapsuleKind(kind)) return;
    Bonus* b = bonuses.add();
    if (!b) return;
    b->x = x;
    b->y = y;
    b->width = width;
    b->height = height;
    b->kind = kind;
    b->textureSlot = capsuleKinds[kind].picture;
}

void removeBonus(int index) {
    bonuses.removeAt(index);
}

void updateBonuses() {
    for (int i = 0; i < bonuses.count; ++i) bonuses[i].y -= gameState.dt * 0.5f;
}

void drawBonuses(const EntityTable<Bonus, MAX_BONUSES>& shown) {
    for (int i = 0; i < shown.count; ++i) drawBonus(shown[i]);
}

void catchBonuses() {
    // After a removal the capsule that moved into place j waits for the next
    // frame, in both passes.
    if (paddles.count > 0) {
        const Paddle& p = paddles[0];
        for (int j = 0; j < bonuses.count; ++j) {
            const Bonus& b = bonuses[j];
            if (b.y < PADDLE_TOP && b.x >= p.x - p.width / 2.0f && b.x <= p.x + p.width / 2.0f) {
                catchBonus(b);
                removeBonus(j);
            }
        }
    }
    for (int i = 0; i < bonuses.count; ++i) {
        if (bonuses[i].y < PLAYFIELD_BOTTOM) removeBonus(i);
    }
}
