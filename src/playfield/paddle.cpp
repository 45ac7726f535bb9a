/*
 * Moves the paddle by pointer or keys and settles what it catches. Each update gets one x from
 * steerPaddleX, and placePaddle writes it to both the record and the collision segment, which must
 * agree; the sprite is then set from the record. catchBonuses works from the x last stored there.
 */
#include "playfield/paddle.h"

#include "assets/sound.h"
#include "core/game_state.h"
#include "playfield/geometry.h"
#include "playfield/kinds.h"
#include "playfield/playfield.h"

void addPaddle(Playfield& pf, float x, float y, float width, float height, float spriteOffsetX,
               float spriteOffsetY) {
    // All three tables are checked before anything is added, so a paddle never exists without its
    // segment or sprite.
    if (pf.paddles.full() || pf.segments.full() || pf.sprites.full()) return;
    Paddle* p = pf.paddles.add();
    p->x = x;
    p->y = y;
    p->width = width;
    p->height = height;
    p->spriteOffsetX = spriteOffsetX;
    p->spriteOffsetY = spriteOffsetY;
    // A short first line that stands only until the first placePaddle.
    p->segment = pf.segments.count;
    addSegment(pf.segments, x - 0.05f, y, x + 0.05f, y);
    p->sprite = addSprite(pf.sprites, {.textureSlot = TexturePaddle,
                                       .frameCount = textureFrames[TexturePaddle],
                                       .frameDuration = 1.0f,
                                       .width = 0.35f,
                                       .height = 0.25f});
}

void placePaddle(Playfield& pf, int index, float x, float y) {
    if (index < 0 || index >= pf.paddles.count) return;
    Paddle& p = pf.paddles[index];
    p.x = x;
    p.y = y;
    // The line lies 0.05 below the centre, so PADDLE_Y = -0.85 gives -0.9, which is PADDLE_LINE_Y.
    // Its reach of 0.15 to each side does not depend on the paddle's width.
    if (p.segment >= 0 && p.segment < pf.segments.count) {
        pf.segments[p.segment] = Segment{x - 0.15f, y - 0.05f, x + 0.15f, y - 0.05f};
    }
}

// On a screen 800 wide, 400 maps to 0 and 800 to 400 / 468, about 0.855.
float mapCursorToPaddleX(int cursorX) {
    float w = static_cast<float>(gameState.screenWidth);
    return (static_cast<float>(cursorX) - w * 0.5f) / (w * 0.5f * 1.17f);
}

void updatePaddles(Playfield& pf, int cx) {
    float steeredX =
        steerPaddleX(&pf.steering, heldSteerDirection(), cx, mapCursorToPaddleX(cx), gameState.dt);
    for (int i = 0; i < pf.paddles.count; ++i) {
        float newX = steeredX;
        placePaddle(pf, i, newX, PADDLE_Y);
        Paddle& p = pf.paddles[i];
        // Per frame, not per second: the lean follows how far the hand moved.
        float d = p.lastX - newX;
        int frame = 2;
        // d is positive when the paddle moved left. The wider limits come last so that they
        // override: d = 0.03 sets frame 1, then 0, while d = -0.01 stays at 3.
        if (d > 0.005f) frame = 1;
        if (d < -0.005f) frame = 3;
        if (d > 0.02f) frame = 0;
        if (d < -0.02f) frame = 4;
        p.lastX = newX;
        if (p.sprite >= 0 && p.sprite < pf.sprites.count) {
            Sprite& s = pf.sprites[p.sprite];
            s.frame = frame;
            s.x = p.x + p.spriteOffsetX;
            s.y = p.y + p.spriteOffsetY;
        }
    }
}

namespace {
// b.kind indexes bonusKinds directly, so it must be a valid kind. Only the first ball changes
// speed; at 0.5 a slow bonus would bring it to 0, and the lower limit keeps it moving.
void catchBonus(Playfield& pf, const Bonus& b) {
    if (pf.balls.count > 0) {
        Ball& ball = pf.balls[0];
        float change = bonusKinds[b.kind].speedChange;
        ball.speed += change;
        if (change > 0 && ball.speed > BALL_MAX_SPEED) ball.speed = BALL_MAX_SPEED;
        if (change < 0 && ball.speed < BALL_MIN_SPEED) ball.speed = BALL_MIN_SPEED;
    }
    playSound(SoundBonusCaught);
}
}  // namespace

int catchBonuses(Playfield& pf) {
    // After a removal the bonus that moved into place j waits for the next
    // frame, in both passes.
    BonusTable& bonuses = pf.bonuses;
    int caught = 0;
    if (pf.paddles.count > 0) {
        const Paddle& p = pf.paddles[0];
        for (int j = 0; j < bonuses.count; ++j) {
            const Bonus& b = bonuses[j];
            // There is no lower bound on y, so a bonus already under the bottom line is still
            // caught if the paddle covers it. With width 0.25 and x = 0.2, that is 0.075 to 0.325.
            if (b.y < PADDLE_TOP && b.x >= p.x - p.width / 2.0f && b.x <= p.x + p.width / 2.0f) {
                catchBonus(pf, b);
                // Comes after catchBonus because b refers to place j, which the removal
                // overwrites.
                removeBonus(bonuses, j);
                ++caught;
            }
        }
    }
    for (int i = 0; i < bonuses.count; ++i) {
        if (bonuses[i].y < PLAYFIELD_BOTTOM) removeBonus(bonuses, i);
    }
    return caught;
}
