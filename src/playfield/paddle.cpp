#include "playfield/paddle.h"

#include "core/game_state.h"
#include "playfield/geometry.h"
#include "playfield/kinds.h"
#include "playfield/segments.h"
#include "playfield/sprites.h"
#include "playfield/steering.h"

void addPaddle(float x, float y, float width, float height, float spriteOffsetX,
               float spriteOffsetY) {
    if (paddles.full() || segments.full() || sprites.full()) return;
    Paddle* p = paddles.add();
    p->x = x;
    p->y = y;
    p->width = width;
    p->height = height;
    p->spriteOffsetX = spriteOffsetX;
    p->spriteOffsetY = spriteOffsetY;
    // A short first line that stands only until the first placePaddle.
    p->segment = segments.count;
    addSegment(x - 0.05f, y, x + 0.05f, y);
    p->sprite = addSprite({.textureSlot = TexturePaddle,
                           .frameCount = textureFrames[TexturePaddle],
                           .frameDuration = 1.0f,
                           .width = 0.35f,
                           .height = 0.25f});
}

void placePaddle(int index, float x, float y) {
    if (index < 0 || index >= paddles.count) return;
    Paddle& p = paddles[index];
    p.x = x;
    p.y = y;
    if (p.segment >= 0 && p.segment < segments.count) {
        segments[p.segment] = Segment{x - 0.15f, y - 0.05f, x + 0.15f, y - 0.05f};
    }
}

float mapCursorToPaddleX(int cursorX) {
    float w = static_cast<float>(gameState.screenWidth);
    return (static_cast<float>(cursorX) - w * 0.5f) / (w * 0.5f * 1.17f);
}

void updatePaddles(int cx) {
    float steeredX =
        steerPaddleX(&steering, heldSteerDirection(), cx, mapCursorToPaddleX(cx), gameState.dt);
    for (int i = 0; i < paddles.count; ++i) {
        float newX = steeredX;
        placePaddle(i, newX, PADDLE_Y);
        Paddle& p = paddles[i];
        // Per frame, not per second: the lean follows how far the hand moved.
        float d = p.lastX - newX;
        int frame = 2;
        if (d > 0.005f) frame = 1;
        if (d < -0.005f) frame = 3;
        if (d > 0.02f) frame = 0;
        if (d < -0.02f) frame = 4;
        p.lastX = newX;
        if (p.sprite >= 0 && p.sprite < sprites.count) {
            Sprite& s = sprites[p.sprite];
            s.frame = frame;
            s.x = p.x + p.spriteOffsetX;
            s.y = p.y + p.spriteOffsetY;
        }
    }
}
