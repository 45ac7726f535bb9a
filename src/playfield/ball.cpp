#include "playfield/ball.h"

#include "assets/sound.h"
#include "core/game_state.h"
#include "core/random.h"
#include "core/trig.h"
#include "playfield/brick_hits.h"
#include "playfield/geometry.h"
#include "playfield/kinds.h"
#include "playfield/paddle.h"
#include "playfield/particles.h"
#include "playfield/segments.h"
#include "playfield/sprites.h"

namespace {
// Bounces off walls and unbreakable bricks alone, with no paddle and no damage
// in between, after which every further one tilts the ball's course.
constexpr int IDLE_BOUNCES_BEFORE_TILT = 16;
constexpr float TILT = 0.15f;

void clampSpeed(Ball& ball) {
    if (ball.speed > BALL_MAX_SPEED) ball.speed = BALL_MAX_SPEED;
    if (ball.speed < BALL_MIN_SPEED) ball.speed = BALL_MIN_SPEED;
}

void computeRimPoints(Ball& ball) {
    for (int k = 0; k < RIM_POINTS; ++k) {
        float theta = static_cast<float>(k) * 2.0f * 3.14159265f / 8.0f;
        ball.rim[k].x = ball.x + BALL_RADIUS * portableSin(theta);
        ball.rim[k].y = ball.y + BALL_RADIUS * portableCos(theta);
    }
}

// Walls and unbreakable bricks reflect exactly, so the ball can fall into a
// round that never comes down nor meets a brick it could break. A small random
// turn of the course after a long run of such bounces gets it out; the turn
// never undoes the reflection just made.
void tiltAfterIdleBounces(Ball& ball, bool flippedY) {
    if (++ball.idleBounces < IDLE_BOUNCES_BEFORE_TILT) return;
    float angle = drawRandom() % 2 == 0 ? TILT : -TILT;
    for (int attempt = 0; attempt < 2; ++attempt, angle = -angle) {
        float c = portableCos(angle);
        float s = portableSin(angle);
        float x = ball.dirX * c - ball.dirY * s;
        float y = ball.dirX * s + ball.dirY * c;
        bool keepsSide = flippedY ? (y > 0) == (ball.dirY > 0) : (x > 0) == (ball.dirX > 0);
        if (keepsSide) {
            ball.dirX = x;
            ball.dirY = y;
            return;
        }
    }
}

// Finishing a paddle hit's step along the old path takes the ball at most a
// frame's travel under the paddle's line, and the next step brings it back up
// through it. A long step (a stalled frame at full speed) would carry it out
// below the paddle and lose it: it stops once it is a ball's width under the
// line. Steps of ordinary frames never reach that far and go on as they are.
float shareBeforePassingUnder(const Ball& ball, float lineY, float dy) {
    float lowest = lineY - 2.0f * BALL_RADIUS;
    if (dy >= 0.0f || ball.y + dy >= lowest) return 1.0f;
    float share = (lowest - ball.y) / dy;
    return share > 0.0f ? share : 0.0f;
}

void loseBall(Ball& ball) {
    ball.y = PADDLE_Y;
    if (paddles.count > 0) ball.x = paddles[0].x;
    ball.speed = 0.5f;
    ball.dirX = 0.01f * portableCos(1.57f);
    ball.dirY = 0.01f * portableSin(1.57f);
    ball.idleBounces = 0;
    gameState.ballLaunched = false;
    gameState.lives -= 1;
    playSound(drawRandom() % 2 == 0 ? SoundBallLost1 : SoundBallLost2);
}
}  // namespace

void addBall(float x, float y, float angle, float speed, float spriteOffsetX, float spriteOffsetY) {
    if (balls.full() || sprites.full()) return;
    Ball* ball = balls.add();
    ball->x = x;
    ball->y = y;
    ball->dirX = 0.01f * portableCos(angle);
    ball->dirY = 0.01f * portableSin(angle);
    ball->speed = speed;
    ball->spriteOffsetX = spriteOffsetX;
    ball->spriteOffsetY = spriteOffsetY;
    ball->idleBounces = 0;
    ball->sprite = addSprite({.textureSlot = TextureBall,
                              .frameCount = textureFrames[TextureBall],
                              .frameDuration = 1.0f,
                              .width = 0.085f,
                              .height = 0.085f,
                              .animating = true});
}

void updateRimPoints() {
    for (int i = 0; i < balls.count; ++i) computeRimPoints(balls[i]);
}

void syncBallSprites() {
    for (int i = 0; i < balls.count; ++i) {
        Ball& ball = balls[i];
        computeRimPoints(ball);
        if (ball.sprite >= 0 && ball.sprite < sprites.count) {
            sprites[ball.sprite].x = ball.x + ball.spriteOffsetX;
            sprites[ball.sprite].y = ball.y + ball.spriteOffsetY;
        }
    }
}

namespace {
// One sweep is live at a time; kept in static storage rather than on the stack.
Sweep sweep;
}  // namespace

bool sweepBall(const Ball& ball, float dx, float dy, BallHit* answer) {
    prepareSweep(ball.rim, dx, dy, &sweep);
    return answerOf(sweep, answer);
}

BallOutcome updateBall(int index) {
    if (index < 0 || index >= balls.count) return BallInPlay;
    Ball& ball = balls[index];

    float dx = 0.0f;
    float dy = 0.0f;
    if (gameState.ballLaunched) {
        dx = ball.dirX * ball.speed * 100.0f * gameState.dt;
        dy = ball.dirY * ball.speed * 100.0f * gameState.dt;
    }

    float share = 1.0f;
    BallHit hit;
    prepareSweep(ball.rim, dx, dy, &sweep);
    if (answerOf(sweep, &hit)) {
        spawnParticles(5, 5.0f, hit.x, hit.y, 1.0f, 1.0f, 1.0f);
        ball.speed += 0.005f;
        clampSpeed(ball);
        bool paddleHit = paddles.count > 0 && hit.segment == paddles[0].segment;
        bool flippedY = false;
        if (paddleHit) {
            // The angle depends only on where the ball met the paddle; the
            // ball still completes this step along its old path.
            float a = 10.0f * (ball.x - paddles[0].x);
            ball.dirX = 0.01f * portableSin(a);
            ball.dirY = 0.01f * portableCos(a);
            share = shareBeforePassingUnder(ball, segments[hit.segment].y1, dy);
        } else {
            const Segment& s = segments[hit.segment];
            flippedY = s.y1 == s.y2;
            if (flippedY) {
                ball.dirY = -ball.dirY;
            } else {
                ball.dirX = -ball.dirX;
            }
            // The ball turns where it first touches rather than where it
            // stood: standing still, a fast ball in a gap narrower than its
            // step answered one side, then the other, and never moved again.
            share = freeShareOfStep(sweep, dx, dy);
        }
        bool damaged = strikeSegment(hit.segment);
        if (paddleHit || damaged) {
            ball.idleBounces = 0;
        } else {
            tiltAfterIdleBounces(ball, flippedY);
        }
    }

    if (!gameState.levelComplete) {
        ball.x += dx * share;
        ball.y += dy * share;
    }

    // The rim points are still those from before the move.
    for (int k = 0; k < RIM_POINTS; ++k) {
        if (ball.rim[k].x > PLAYFIELD_RIGHT) ball.x = 0.95f;
        if (ball.rim[k].x < PLAYFIELD_LEFT) ball.x = -0.95f;
        if (ball.rim[k].y > PLAYFIELD_TOP) ball.y = 0.8f;
    }

    if (ball.y < PLAYFIELD_BOTTOM) {
        loseBall(ball);
        if (gameState.lives < 0) return BallGameOver;
    }

    if (gameState.extraLifeScore >= 1000) {
        gameState.extraLifeScore = 0;
        gameState.lives += 1;
    }
    return BallInPlay;
}
