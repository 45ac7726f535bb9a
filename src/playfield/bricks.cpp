/*
 * Builds bricks and keeps each one's record, four edges and picture in step across three shared
 * tables. addBrick appends to all of them, and the other functions find a brick's edges and sprite
 * by arithmetic on its index alone. That holds only while bricks come first in the segment and
 * sprite tables, so they must be added before walls, paddle or balls.
 */
#include "playfield/bricks.h"

#include "core/game_state.h"
#include "core/random.h"
#include "core/trig.h"
#include "playfield/geometry.h"
#include "playfield/kinds.h"
#include "playfield/segments.h"
#include "playfield/sprites.h"

namespace {
constexpr float WOBBLE_LIMIT = 0.005f;

void bounceWobble(float* offset, float* speed) {
    // The offset is put back exactly on the limit, which the strict comparison accepts, so the
    // speed is not turned round again before the brick has moved inwards.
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

Segment brickEdge(const Brick& brick, int edge) {
    float left = brick.x - BRICK_HALF_WIDTH;
    float right = brick.x + BRICK_HALF_WIDTH;
    float top = brick.y + BRICK_HALF_HEIGHT;
    float bottom = brick.y - BRICK_HALF_HEIGHT;
    switch (edge) {
        case EdgeLeft:
            return Segment{left, top, left, bottom};
        case EdgeRight:
            return Segment{right, bottom, right, top};
        case EdgeTop:
            return Segment{left, top, right, top};
        default:
            return Segment{right, bottom, left, bottom};
    }
}

bool addBrick(float x, float y, int hits, int type) {
    // A type without a picture would leave its sprite index naming another
    // record, and removing the brick would then take the wrong sprite.
    if (!isBrickType(type)) return false;
    // Room in all three tables is checked before the first add, so a refusal never leaves a brick
    // with some of its parts.
    if (bricks.full() || segments.count + 4 > segments.capacity || sprites.full()) return false;
    Brick* b = bricks.add();
    b->x = x;
    b->y = y;
    b->hits = hits;
    b->type = type;
    // The edges go in by BrickEdge value, the order brickSegment counts on: brick 2's top edge is
    // segment 4 * 2 + 2 = 10.
    for (int edge = EdgeLeft; edge <= EdgeBottom; ++edge) {
        Segment s = brickEdge(*b, edge);
        addSegment(s.x1, s.y1, s.x2, s.y2);
    }
    const BrickTypeFacts& facts = brickTypes[type];
    addSprite({.textureSlot = facts.picture,
               .frameCount = textureFrames[facts.picture],
               .x = x,
               .y = y,
               .width = 0.18f,
               .height = 0.08f,
               .removeAtEnd = true});
    return true;
}

void seedBrickWobble() {
    for (int i = 0; i < bricks.count; ++i) {
        int first = drawRandom() / 1000;
        int second = drawRandom() / 1000;
        bricks[i].wobbleSpeedY = portableCos(static_cast<float>(first));
        bricks[i].wobbleSpeedX = portableSin(static_cast<float>(second));
    }
}

void updateBrickWobble() {
    float dt = gameState.dt;
    for (int i = 0; i < bricks.count; ++i) {
        Brick& b = bricks[i];
        // At speed 1 the offset reaches the limit of 0.005 after 0.5 of dt.
        b.wobbleX += dt * b.wobbleSpeedX * 0.01f;
        b.wobbleY += dt * b.wobbleSpeedY * 0.01f;
        bounceWobble(&b.wobbleX, &b.wobbleSpeedX);
        bounceWobble(&b.wobbleY, &b.wobbleSpeedY);
        // Only the picture wobbles; the edges stay where the ball expects them.
        if (brickSprite(i) < sprites.count) {
            sprites[brickSprite(i)].offsetX = b.wobbleX;
            sprites[brickSprite(i)].offsetY = b.wobbleY;
        }
    }
}

int findBrickBySegment(int segmentIndex) {
    // With 3 bricks the bound is 12: segment 7 belongs to brick 1, and 12 onwards to none.
    if (segmentIndex < 0 || segmentIndex >= brickSegment(bricks.count, 0)) return -1;
    return segmentIndex / 4;
}

void countBricksLeft() {
    int left = 0;
    for (int i = 0; i < bricks.count; ++i) {
        // Only breakable types count, so bricks of other types can remain when the count is 0.
        if (brickTypes[bricks[i].type].breakable) ++left;
    }
    gameState.bricksLeft = left;
}
