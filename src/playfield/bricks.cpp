#include "playfield/bricks.h"

#include "core/game_state.h"
#include "core/random.h"
#include "core/trig.h"
#include "playfield/geometry.h"
#include "playfield/kinds.h"
#include "playfield/playfield.h"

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

bool addBrick(Playfield& pf, float x, float y, int hits, int type) {
    // A type without a picture would leave its sprite index naming another
    // record, and removing the brick would then take the wrong sprite.
    if (!isBrickType(type)) return false;
    if (pf.bricks.full() || pf.segments.count + 4 > pf.segments.capacity || pf.sprites.full())
        return false;
    Brick* b = pf.bricks.add();
    b->x = x;
    b->y = y;
    b->hits = hits;
    b->type = type;
    for (int edge = EdgeLeft; edge <= EdgeBottom; ++edge) {
        Segment s = brickEdge(*b, edge);
        addSegment(pf.segments, s.x1, s.y1, s.x2, s.y2);
    }
    const BrickTypeFacts& facts = brickTypes[type];
    addSprite(pf.sprites, {.textureSlot = facts.picture,
                           .frameCount = textureFrames[facts.picture],
                           .x = x,
                           .y = y,
                           .width = 0.18f,
                           .height = 0.08f,
                           .removeAtEnd = true});
    return true;
}

void seedBrickWobble(Playfield& pf) {
    for (int i = 0; i < pf.bricks.count; ++i) {
        int first = drawRandom() / 1000;
        int second = drawRandom() / 1000;
        pf.bricks[i].wobbleSpeedY = portableCos(static_cast<float>(first));
        pf.bricks[i].wobbleSpeedX = portableSin(static_cast<float>(second));
    }
}

void updateBrickWobble(Playfield& pf) {
    float dt = gameState.dt;
    for (int i = 0; i < pf.bricks.count; ++i) {
        Brick& b = pf.bricks[i];
        b.wobbleX += dt * b.wobbleSpeedX * 0.01f;
        b.wobbleY += dt * b.wobbleSpeedY * 0.01f;
        bounceWobble(&b.wobbleX, &b.wobbleSpeedX);
        bounceWobble(&b.wobbleY, &b.wobbleSpeedY);
        // Only the picture wobbles; the edges stay where the ball expects them.
        if (brickSprite(i) < pf.sprites.count) {
            pf.sprites[brickSprite(i)].offsetX = b.wobbleX;
            pf.sprites[brickSprite(i)].offsetY = b.wobbleY;
        }
    }
}

int findBrickBySegment(const Playfield& pf, int segmentIndex) {
    if (segmentIndex < 0 || segmentIndex >= brickSegment(pf.bricks.count, 0)) return -1;
    return segmentIndex / 4;
}

void countBricksLeft(const Playfield& pf) {
    int left = 0;
    for (int i = 0; i < pf.bricks.count; ++i) {
        if (brickTypes[pf.bricks[i].type].breakable) ++left;
    }
    gameState.bricksLeft = left;
}
