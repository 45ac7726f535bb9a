#pragma once
// Steering the paddle with held keys (the arrows, A and D, a pad's D-pad or
// stick) beside the mouse. The keys move the paddle at a steady speed over
// the mouse's travel; the mouse takes over again as soon as it moves.

// About the playfield's width (2) in 1.2 s, reached within a tenth of a second.
constexpr float STEER_TOP_SPEED = 2.0f / 1.2f;
constexpr float STEER_RAMP_SECONDS = 0.1f;
// The ends of the mouse's travel, where the cursor sits at 0 or the width.
constexpr float STEER_LIMIT = 1.0f / 1.17f;

struct Steering {
    bool keysSteer;   // the keys moved the paddle since the mouse last did
    float x;          // the paddle's x while the keys steer
    float speed;      // now, ramping up while a key is held
    int direction;    // -1 left, 1 right, 0 none: of the last frame
    bool cursorSeen;  // lastCursorX holds a reading
    int lastCursorX;
};

// -1, 0 or 1 from the keys held now; left and right together cancel.
int heldSteerDirection();
// The paddle's x for this frame: the cursor's (`cursorPaddleX`, the cursor
// x mapped as always), unless the keys have moved the paddle and the cursor
// has stayed where it was since.
float steerPaddleX(Steering* s, int direction, int cursorX, float cursorPaddleX, float dt);
