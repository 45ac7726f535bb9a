/*
 * Held keys become a direction, which is integrated over time into a paddle x that competes with
 * the cursor's. What carries over between frames lives in the caller's Steering, so steerPaddleX
 * has to run with direction 0 too, or a key release goes unnoticed.
 */
#include "playfield/steering.h"

#include <algorithm>

#include "core/game_state.h"
#include "core/input.h"

int heldSteerDirection() {
    bool left = keyDown[KeyLeft] || keyDown[KeyA] || keyDown[KeyPadLeft] || keyDown[KeyStickLeft];
    bool right =
        keyDown[KeyRight] || keyDown[KeyD] || keyDown[KeyPadRight] || keyDown[KeyStickRight];
    return (right ? 1 : 0) - (left ? 1 : 0);
}

float steerPaddleX(Steering* s, int direction, int cursorX, float cursorPaddleX, float dt) {
    float mouseX = cursorPaddleX;
    // Any motion of the mouse, however small, hands the paddle back to it.
    if (!s->cursorSeen || cursorX != s->lastCursorX) s->keysSteer = false;
    s->cursorSeen = true;
    s->lastCursorX = cursorX;
    if (direction != s->direction) s->speed = 0;  // a turn starts slow again
    s->direction = direction;
    if (direction != 0) {
        // Taking over from the mouse starts at its position, not at a stale x.
        if (!s->keysSteer) {
            s->keysSteer = true;
            s->x = mouseX;
        }
        // From rest, a dt of 0.02 gives 0.02 / 0.1, a fifth of top speed.
        s->speed = std::min(STEER_TOP_SPEED, s->speed + STEER_TOP_SPEED * dt / STEER_RAMP_SECONDS);
        s->x = std::clamp(s->x + direction * s->speed * dt, -STEER_LIMIT, STEER_LIMIT);
    }
    return s->keysSteer ? s->x : mouseX;
}
