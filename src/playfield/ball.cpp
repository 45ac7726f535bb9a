#include "playfield/ball.h"

#include <algorithm>
#include <cmath>

#include "assets/sound.h"
#include "core/game_state.h"
#include "core/random.h"
#include "playfield/bonuses.h"
#include "playfield/bricks.h"
#include "playfield/game_hooks.h"
#include "playfield/paddle.h"
#include "playfield/particles.h"
#include "playfield/segments.h"
#include "playfield/sprites.h"

EntityTable<Ball, MAX_BALLS> balls;

namespace {
constexpr float RIM_RADIUS = 0.03f;
constexpr float MIN_SPEED = 0.5f;
constexpr float MAX_SPEED = 4.0f;
// How far short of its first contact a bouncing ball stops.
constexpr float CONTACT_GAP = 0.001f;
// Bounces off walls and unbreakable bricks alone, with no paddle and no damage
// in between, after which every further one tilts the ball's course.
constexpr int IDLE_BOUNCES_BEFORE_TILT = 16;
constexpr float TILT = 0.15f;

struct Hit {
    int segment;
    float x, y;
    float distance;
};

// A path meets each segment at most once, so one place per segment is enough
// however long the frame was.
Hit hitLists[8][MAX_SEGMENTS];
int hitCounts[8];

float hitDistance(float rx, float ry, const HitPoint& p) {
    float ex = p.x - rx;
    float ey = p.y - ry;
    return std::sqrt(ex * ex + ey * ey);
}

// The bounds of the range test in intersectSegments, computed the same way.
struct Box {
    float loX, hiX, loY, hiY;
};

Box boxOf(float x1, float y1, float x2, float y2) {
    return Box{std::min(x1, x2), std::max(x1, x2), std::min(y1, y2), std::max(y1, y2)};
}

// A hit (X, Y) satisfies lo <= X <= hi for both boxes, so it needs each lo to be
// at most the other's hi. NaN bounds fail here as they fail the range test.
bool boxesMeet(const Box& a, const Box& b) {
    return (a.loX <= b.hiX) & (b.loX <= a.hiX) & (a.loY <= b.hiY) & (b.loY <= a.hiY);
}

void clampSpeed(Ball& ball) {
    if (ball.speed > MAX_SPEED) ball.speed = MAX_SPEED;
    if (ball.speed < MIN_SPEED) ball.speed = MIN_SPEED;
}

void computeRimPoints(Ball& ball) {
    for (int k = 0; k < 8; ++k) {
        float theta = static_cast<float>(k) * 2.0f * 3.14159265f / 8.0f;
        ball.rim[k].x = ball.x + RIM_RADIUS * std::sin(theta);
        ball.rim[k].y = ball.y + RIM_RADIUS * std::cos(theta);
    }
}

void addPoints(int points) {
    gameState.score += points;
    gameState.extraLifeScore += points;
    addToTotals(points, 0);
}

void destroyBrick(int b) {
    float bx = bricks[b].x;
    float by = bricks[b].y;
    playSound(0);
    addPoints(4);
    addToTotals(0, 1);
    addSprite(8, 8, 1.0f, bx, by, 0.18f, 0.08f, 1, 1);
    spawnParticles(25, 25.0f, bx, by, 0.85f, 0.7f, 0.0f);
    if (drawRandom() % 8 == 1) spawnBonus(bx, by, 0.075f, 0.075f, drawRandom() % 2);
    removeBrick(b);
}

// True when the hit did damage.
bool strikeSegment(int s) {
    int b = findBrickBySegment(s);
    if (b < 0) {
        playSound(1);
        return false;
    }
    Brick& brick = bricks[b];
    bool damages = brick.type != 2;
    if (!damages) {
        playSound(1);
    } else {
        playSound(2);
        brick.hits -= 1;
        if (brick.sprite >= 0 && brick.sprite < sprites.count) sprites[brick.sprite].frame += 1;
        addPoints(1);
    }
    if (brick.hits < 1) destroyBrick(b);
    return damages;
}

// Walls and unbreakable bricks reflect exactly, so the ball can fall into a
// round that never comes down nor meets a brick it could break. A small random
// turn of the course after a long run of such bounces gets it out; the turn
// never undoes the reflection just made.
void tiltAfterIdleBounces(Ball& ball, bool flippedY) {
    if (++ball.idleBounces < IDLE_BOUNCES_BEFORE_TILT) return;
    float angle = drawRandom() % 2 == 0 ? TILT : -TILT;
    for (int attempt = 0; attempt < 2; ++attempt, angle = -angle) {
        float c = std::cos(angle);
        float s = std::sin(angle);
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

void loseBall(Ball& ball) {
    ball.y = -0.85f;
    if (paddles.count > 0) ball.x = paddles[0].x;
    ball.speed = 0.5f;
    ball.dirX = 0.01f * std::cos(1.57f);
    ball.dirY = 0.01f * std::sin(1.57f);
    ball.idleBounces = 0;
    gameState.ballLaunched = 0;
    gameState.lives -= 1;
    playSound(drawRandom() % 2 == 0 ? 4 : 5);
}
}  // namespace

void addBall(float x, float y, float angle, float speed, float spriteOffsetX, float spriteOffsetY) {
    if (balls.full() || sprites.full()) return;
    Ball* ball = balls.add();
    ball->x = x;
    ball->y = y;
    ball->dirX = 0.01f * std::cos(angle);
    ball->dirY = 0.01f * std::sin(angle);
    ball->speed = speed;
    ball->spriteOffsetX = spriteOffsetX;
    ball->spriteOffsetY = spriteOffsetY;
    ball->idleBounces = 0;
    ball->sprite = addSprite(2, 24, 1.0f, 0, 0, 0.085f, 0.085f, 1, 0);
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

bool sweepBallReference(const Ball& ball, float dx, float dy, BallHit* answer) {
    for (int k = 0; k < 8; ++k) {
        hitCounts[k] = 0;
        float rx = ball.rim[k].x;
        float ry = ball.rim[k].y;
        for (int j = 0; j < segments.count; ++j) {
            const Segment& s = segments[j];
            HitPoint p;
            if (!intersectSegments(rx, ry, rx + dx, ry + dy, s.x1, s.y1, s.x2, s.y2, &p)) continue;
            hitLists[k][hitCounts[k]++] = Hit{j, p.x, p.y, hitDistance(rx, ry, p)};
        }
    }
    // Chosen by number, not by distance: the last rim point with a hit decides.
    for (int k = 7; k >= 0; --k) {
        if (hitCounts[k] == 0) continue;
        const Hit* nearest = &hitLists[k][0];
        for (int h = 1; h < hitCounts[k]; ++h) {
            if (hitLists[k][h].distance < nearest->distance) nearest = &hitLists[k][h];
        }
        *answer = BallHit{k, nearest->segment, nearest->x, nearest->y};
        return true;
    }
    return false;
}

namespace {
// The eight rim paths of one step, and the segments whose box meets the box
// around all of them (in table order): no other segment can be hit.
struct Sweep {
    float startX[8], startY[8], endX[8], endY[8];
    Box paths[8];
    int candidates[MAX_SEGMENTS];
    int candidateCount;
};

void prepareSweep(const Ball& ball, float dx, float dy, Sweep* sweep) {
    // Starts empty; a NaN bound never widens it, and such a path hits nothing.
    Box all{INFINITY, -INFINITY, INFINITY, -INFINITY};
    for (int k = 0; k < 8; ++k) {
        sweep->startX[k] = ball.rim[k].x;
        sweep->startY[k] = ball.rim[k].y;
        sweep->endX[k] = ball.rim[k].x + dx;
        sweep->endY[k] = ball.rim[k].y + dy;
        const Box& path = sweep->paths[k] =
            boxOf(sweep->startX[k], sweep->startY[k], sweep->endX[k], sweep->endY[k]);
        if (path.loX < all.loX) all.loX = path.loX;
        if (path.hiX > all.hiX) all.hiX = path.hiX;
        if (path.loY < all.loY) all.loY = path.loY;
        if (path.hiY > all.hiY) all.hiY = path.hiY;
    }
    sweep->candidateCount = 0;
    for (int j = 0; j < segments.count; ++j) {
        const Segment& s = segments[j];
        sweep->candidates[sweep->candidateCount] = j;
        sweep->candidateCount += boxesMeet(all, boxOf(s.x1, s.y1, s.x2, s.y2));
    }
}

// The nearest hit of rim point k's path and its distance; false when the path
// meets nothing.
bool nearestHitOfRimPoint(const Sweep& sweep, int k, BallHit* hit, float* distance) {
    float rx = sweep.startX[k];
    float ry = sweep.startY[k];
    bool found = false;
    for (int c = 0; c < sweep.candidateCount; ++c) {
        int j = sweep.candidates[c];
        const Segment& s = segments[j];
        if (!boxesMeet(sweep.paths[k], boxOf(s.x1, s.y1, s.x2, s.y2))) continue;
        HitPoint p;
        if (!intersectSegments(rx, ry, sweep.endX[k], sweep.endY[k], s.x1, s.y1, s.x2, s.y2, &p)) {
            continue;
        }
        float d = hitDistance(rx, ry, p);
        // Strictly nearer only: among equal distances the lowest index stays.
        if (!found || d < *distance) {
            found = true;
            *hit = BallHit{k, j, p.x, p.y};
            *distance = d;
        }
    }
    return found;
}

// Only the highest-numbered rim point with a hit matters, so the lower ones
// are swept only while the higher ones found nothing.
bool answerOf(const Sweep& sweep, BallHit* answer) {
    float distance;
    for (int k = 7; k >= 0; --k) {
        if (nearestHitOfRimPoint(sweep, k, answer, &distance)) return true;
    }
    return false;
}

// The share of the step (dx, dy) that the ball's rim can travel before any rim
// point meets a segment, less a small gap: 0 when one already touches.
float freeShareOfStep(const Sweep& sweep, float dx, float dy) {
    float length = std::sqrt(dx * dx + dy * dy);
    if (!(length > CONTACT_GAP)) return 0.0f;
    float nearest = length;
    for (int k = 0; k < 8; ++k) {
        BallHit hit;
        float distance;
        if (nearestHitOfRimPoint(sweep, k, &hit, &distance)) nearest = std::min(nearest, distance);
    }
    return std::max(0.0f, nearest - CONTACT_GAP) / length;
}

// One sweep is live at a time; kept beside the hit lists rather than on the stack.
Sweep sweep;
}  // namespace

bool sweepBall(const Ball& ball, float dx, float dy, BallHit* answer) {
    prepareSweep(ball, dx, dy, &sweep);
    return answerOf(sweep, answer);
}

void updateBall(int index) {
    if (index < 0 || index >= balls.count) return;
    Ball& ball = balls[index];

    float dx = 0.0f;
    float dy = 0.0f;
    if (gameState.ballLaunched) {
        dx = ball.dirX * ball.speed * 100.0f * gameState.dt;
        dy = ball.dirY * ball.speed * 100.0f * gameState.dt;
    }

    float share = 1.0f;
    BallHit hit;
    prepareSweep(ball, dx, dy, &sweep);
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
            ball.dirX = 0.01f * std::sin(a);
            ball.dirY = 0.01f * std::cos(a);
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
    for (int k = 0; k < 8; ++k) {
        if (ball.rim[k].x > 1.0f) ball.x = 0.95f;
        if (ball.rim[k].x < -1.0f) ball.x = -0.95f;
        if (ball.rim[k].y > 0.85f) ball.y = 0.8f;
    }

    if (ball.y < -1.0f) {
        loseBall(ball);
        if (gameState.lives < 0) {
            // This refills the ball table: the record is not ours any more.
            startNewGame(true);
            return;
        }
    }

    if (gameState.extraLifeScore >= 1000) {
        gameState.extraLifeScore = 0;
        gameState.lives += 1;
    }
}
