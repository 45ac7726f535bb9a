#pragma once
// Where the playfield's fixed lines lie, in normalised device coordinates.

constexpr float PLAYFIELD_LEFT = -1.0f;  // the left wall
constexpr float PLAYFIELD_RIGHT = 1.0f;  // the right wall
constexpr float PLAYFIELD_TOP = 0.85f;   // the top wall, under the HUD bar
// There is no bottom wall: below this line a ball is lost and a bonus gone.
constexpr float PLAYFIELD_BOTTOM = -1.0f;

// The paddle's centre line; a lost ball and a new level's ball start on it.
constexpr float PADDLE_Y = -0.85f;
// The paddle's collision line, which the ball bounces off.
constexpr float PADDLE_LINE_Y = -0.9f;
// A bonus whose centre is below this, over the paddle, is caught.
constexpr float PADDLE_TOP = -0.8f;

constexpr float BALL_RADIUS = 0.03f;  // of its collision circle; the picture is larger
// A brick's collision box around its centre; the picture is 0.18 x 0.08.
constexpr float BRICK_HALF_WIDTH = 0.085f;
constexpr float BRICK_HALF_HEIGHT = 0.035f;
