// The ball's sweep and one frame of playfield logic on the fullest level,
// each beside the least work it could be compared with.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "bench_scene.h"
#include "core/game_state.h"
#include "game/game.h"
#include "playfield/ball.h"
#include "playfield/bonuses.h"
#include "playfield/bricks.h"
#include "playfield/paddle.h"
#include "playfield/particles.h"
#include "playfield/segments.h"
#include "playfield/sprites.h"
#include "sweep_reference.h"

namespace {
// The game's own playfield, which its frames play on.
Playfield& pf = game.playfield;
void loadScene(benchmark::State& state) {
    gameState.screenWidth = 1280;
    gameState.screenHeight = 1024;
    if (!loadWorstCaseScene()) state.SkipWithError("the worst-case scene did not load");
}

// What any exact sweep must at least do: test the box of each of the eight
// paths against the box of every segment.
int countBoxOverlaps(const Ball& ball, float dx, float dy) {
    int overlaps = 0;
    for (int k = 0; k < 8; ++k) {
        float x1 = ball.rim[k].x;
        float y1 = ball.rim[k].y;
        float x2 = x1 + dx;
        float y2 = y1 + dy;
        float loX = std::min(x1, x2), hiX = std::max(x1, x2);
        float loY = std::min(y1, y2), hiY = std::max(y1, y2);
        for (int j = 0; j < pf.segments.count; ++j) {
            const Segment& s = pf.segments[j];
            overlaps += (loX <= std::max(s.x1, s.x2)) & (std::min(s.x1, s.x2) <= hiX) &
                        (loY <= std::max(s.y1, s.y2)) & (std::min(s.y1, s.y2) <= hiY);
        }
    }
    return overlaps;
}

void displacement(const Ball& ball, float* dx, float* dy) {
    *dx = ball.dirX * ball.speed * 100.0f * gameState.dt;
    *dy = ball.dirY * ball.speed * 100.0f * gameState.dt;
}

void BM_UpdateBall(benchmark::State& state) {
    loadScene(state);
    for (auto _ : state) {
        restoreWorstCaseScene();
        updateBall(pf, 0);
        benchmark::DoNotOptimize(pf.balls[0]);
    }
}
BENCHMARK(BM_UpdateBall);

void BM_BoxReference(benchmark::State& state) {
    loadScene(state);
    for (auto _ : state) {
        restoreWorstCaseScene();
        float dx, dy;
        displacement(pf.balls[0], &dx, &dy);
        benchmark::DoNotOptimize(countBoxOverlaps(pf.balls[0], dx, dy));
    }
}
BENCHMARK(BM_BoxReference);

// Where the ball is and how far it goes, for the sweep on its own.
enum Situation { Flying, Resting, AmongBricks, Stalled };

void placeBall(Situation situation, float* dx, float* dy) {
    restoreWorstCaseScene();
    Ball& ball = pf.balls[0];
    if (situation == Resting) {
        ball.x = pf.paddles[0].x;
        ball.y = pf.paddles[0].y + 0.025f;
    }
    if (situation == AmongBricks) {
        ball.x = 0.05f;
        ball.y = 0.42f;
    }
    syncBallSprites(pf);
    displacement(ball, dx, dy);
    if (situation == Resting) *dx = *dy = 0;
    // Half a second without a frame: the path crosses a dozen bricks.
    if (situation == Stalled) *dx *= 30, *dy *= 30;
}

void BM_Sweep(benchmark::State& state, Situation situation, bool plain) {
    loadScene(state);
    float dx, dy;
    placeBall(situation, &dx, &dy);
    const Ball& ball = pf.balls[0];
    BallHit hit{};
    int answered = 0;
    for (auto _ : state) {
        answered += plain ? sweepBallReference(pf.segments, ball, dx, dy, &hit)
                          : sweepBall(pf.segments, ball, dx, dy, &hit);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["answered"] = answered > 0;
}
BENCHMARK_CAPTURE(BM_Sweep, flying, Flying, false);
BENCHMARK_CAPTURE(BM_Sweep, flying_plain, Flying, true);
BENCHMARK_CAPTURE(BM_Sweep, resting, Resting, false);
BENCHMARK_CAPTURE(BM_Sweep, resting_plain, Resting, true);
BENCHMARK_CAPTURE(BM_Sweep, among_bricks, AmongBricks, false);
BENCHMARK_CAPTURE(BM_Sweep, among_bricks_plain, AmongBricks, true);
BENCHMARK_CAPTURE(BM_Sweep, stalled, Stalled, false);
BENCHMARK_CAPTURE(BM_Sweep, stalled_plain, Stalled, true);

// The playfield steps of a frame that do not draw, in the frame's order.
void BM_LogicFrame(benchmark::State& state) {
    loadScene(state);
    for (auto _ : state) {
        restoreWorstCaseScene();
        for (int i = 0; i < pf.balls.count; ++i) updateBall(pf, i);
        syncBallSprites(pf);
        updateBrickWobble(pf);
        updatePaddles(pf, gameState.cursorX);
        animateSprites(pf.sprites);
        updateBonuses(pf.bonuses);
        updateParticles(pf.particles);
        countBricksLeft(pf);
        catchBonuses(pf);
        benchmark::ClobberMemory();
    }
    if (pf.particles.count != MAX_PARTICLES || pf.bricks.count != 255 ||
        pf.bonuses.count != MAX_BONUSES)
        state.SkipWithError("the scene changed under the frame");
}
BENCHMARK(BM_LogicFrame)->Unit(benchmark::kMicrosecond);

// What putting the scene back costs; it is part of both figures above.
void BM_RestoreOnly(benchmark::State& state) {
    loadScene(state);
    for (auto _ : state) {
        restoreWorstCaseScene();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RestoreOnly);
}  // namespace
