#include "playfield/bricks.h"

#include <cmath>

#include "core/game_state.h"
#include "core/random.h"
#include "playfield/ball.h"
#include "playfield/paddle.h"
#include "playfield/segments.h"
#include "playfield/sprites.h"

EntityTable<Brick, MAX_BRICKS> bricks;

namespace {
constexpr float WOBBLE_LIMIT = 0.005f;

void bounceWobble(float* offset, float* speed) {
    if (*offset > WOBBLE_LIMIT) {
        *offset = WOBBLE_LIMIT;
        *speed = -*speed;
    }
    if (*offset < -WOBBLE_LIMIT) {
        *offset = -WOBBLE_LIMIT;
        *speed = -*speed;
    }
}
}  // namespace

bool addBrick(float x, float y, int hits, int type) {
    // A type without a picture would leave its sprite index naming another
    // record, and removing the brick would then take the wrong sprite.
    if (type < 0 || type > 2) return false;
    if (bricks.full() || segments.count + 4 > segments.capacity || sprites.full()) return false;
    int n = bricks.count;
    Brick* b = bricks.add();
    b->x = x;
    b->y = y;
    b->hits = hits;
    b->type = type;
    for (int k = 0; k < 4; ++k) b->segments[k] = 4 * n + k;
    float left = x - 0.085f;
    float right = x + 0.085f;
    float top = y + 0.035f;
    float bottom = y - 0.035f;
    addSegment(left, top, left, bottom);
    addSegment(right, bottom, right, top);
    addSegment(left, top, right, top);
    addSegment(right, bottom, left, bottom);
    static const int slotOfType[3] = {3, 4, 5};
    static const int framesOfType[3] = {1, 3, 1};
    b->sprite = addSprite(slotOfType[type], framesOfType[type], 0.0f, x, y, 0.18f, 0.08f, 0, 1);
    return true;
}

void seedBrickWobble() {
    for (int i = 0; i < bricks.count; ++i) {
        int first = drawRandom() / 1000;
        int second = drawRandom() / 1000;
        bricks[i].wobbleSpeedY = std::cos(static_cast<float>(first));
        bricks[i].wobbleSpeedX = std::sin(static_cast<float>(second));
    }
}

void updateBrickWobble() {
    float dt = gameState.dt;
    for (int i = 0; i < bricks.count; ++i) {
        Brick& b = bricks[i];
        b.wobbleX += dt * b.wobbleSpeedX * 0.01f;
        b.wobbleY += dt * b.wobbleSpeedY * 0.01f;
        bounceWobble(&b.wobbleX, &b.wobbleSpeedX);
        bounceWobble(&b.wobbleY, &b.wobbleSpeedY);
        // Only the picture wobbles; the edges stay where the ball expects them.
        if (b.sprite >= 0 && b.sprite < sprites.count) {
            sprites[b.sprite].offsetX = b.wobbleX;
            sprites[b.sprite].offsetY = b.wobbleY;
        }
    }
}

int findBrickBySegment(int segmentIndex) {
    for (int i = 0; i < bricks.count; ++i) {
        for (int k = 0; k < 4; ++k) {
            if (bricks[i].segments[k] == segmentIndex) return i;
        }
    }
    return -1;
}

void removeBrick(int index) {
    if (index < 0 || index >= bricks.count) return;
    removeSprite(bricks[index].sprite);
    bricks.removeAt(index);
    segments.removeRange(4 * index, 4);
    // Everything stored after the brick moved down: four segments, one sprite.
    for (int i = index; i < bricks.count; ++i) {
        for (int k = 0; k < 4; ++k) bricks[i].segments[k] -= 4;
        bricks[i].sprite -= 1;
    }
    if (paddles.count > 0) paddles[0].segment -= 4;
    for (int i = 0; i < balls.count; ++i) balls[i].sprite -= 1;
    for (int i = 0; i < paddles.count; ++i) paddles[i].sprite -= 1;
}

void countBricksLeft() {
    int left = 0;
    for (int i = 0; i < bricks.count; ++i) {
        if (bricks[i].type == 0 || bricks[i].type == 1) ++left;
    }
    gameState.bricksLeft = left;
}
