#include "bench_scene.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/game_state.h"
#include "game/flow.h"
#include "game/game.h"
#include "playfield/ball.h"
#include "playfield/bonuses.h"
#include "playfield/bricks.h"
#include "playfield/level.h"
#include "playfield/paddle.h"
#include "playfield/particles.h"
#include "playfield/playfield.h"
#include "playfield/segments.h"
#include "playfield/sprites.h"

namespace {
// The game's own playfield, which its frames play on.
Playfield& pf = game.playfield;
constexpr int COLUMNS = 15;
constexpr int ROWS = 17;

Ball savedBall;
EntityTable<Bonus, MAX_BONUSES> savedBonuses;

// Overlapping rows: 255 bricks of 0.17 x 0.07 do not fit the field side by side.
bool writeFullLevel(const char* path) {
    FILE* f = std::fopen(path, "w");
    if (!f) return false;
    std::fprintf(f, "%d\n", COLUMNS * ROWS);
    for (int r = 0; r < ROWS; ++r) {
        for (int c = 0; c < COLUMNS; ++c) {
            int type = (r * COLUMNS + c) % 7 == 3 ? 2 : (r + c) % 2;
            std::fprintf(f, "%.2f %.2f %d %d\n", -0.84 + 0.12 * c, 0.8 - 0.05 * r, 1 + type, type);
        }
    }
    return std::fclose(f) == 0;
}
}  // namespace

bool loadWorstCaseScene() {
    char path[] = "/tmp/quorvex-bench-level-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0 || close(fd) != 0 || !writeFullLevel(path)) {
        std::fprintf(stderr, "bench: cannot write the full level to %s\n", path);
        return false;
    }
    clearPlayfield(pf);
    loadLevel(pf, path, gameState.cursorX);
    unlink(path);
    if (pf.bricks.count != COLUMNS * ROWS || pf.segments.count != pf.segments.capacity) {
        std::fprintf(stderr, "bench: the full level loaded %d bricks and %d segments\n",
                     pf.bricks.count, pf.segments.count);
        return false;
    }

    gameState.menuVisible = 0;
    gameState.ballLaunched = 1;
    gameState.levelComplete = 0;
    gameState.dt = 1.0f / 60.0f;
    // The paddle under the middle of the screen, as the frame would read it.
    gameState.cursorX = static_cast<int>(gameState.screenWidth / 2);
    gameState.cursorY = static_cast<int>(gameState.screenHeight) - 40;
    updatePaddles(pf, gameState.cursorX);

    // In flight below the bricks, up and to the right, clear of everything
    // for the frame: the sweep answers no hit and the ball moves.
    Ball& ball = pf.balls[0];
    ball.x = 0.3f;
    ball.y = -0.4f;
    ball.speed = 2.0f;
    ball.dirX = 0.01f * std::cos(1.0f);
    ball.dirY = 0.01f * std::sin(1.0f);
    syncBallSprites(pf);
    savedBall = ball;

    // Sparks that live through any run and bonuses beside the paddle.
    for (int i = 0; i < MAX_PARTICLES / 8; ++i) {
        spawnParticles(pf.particles, 8, 1e9f,
                       -0.9f + 1.8f * static_cast<float>(i) / (MAX_PARTICLES / 8),
                       -0.6f + 0.01f * static_cast<float>(i % 100), 0.85f, 0.7f, 0.0f);
    }
    for (int i = 0; i < MAX_BONUSES; ++i) {
        spawnBonus(pf.bonuses, 0.45f + 0.015f * static_cast<float>(i),
                   -0.2f + 0.02f * static_cast<float>(i), 0.075f, 0.075f, i % 2);
    }
    savedBonuses = pf.bonuses;
    return pf.particles.count == MAX_PARTICLES && pf.bonuses.count == MAX_BONUSES;
}

void restoreWorstCaseScene() {
    pf.balls[0] = savedBall;
    pf.bonuses = savedBonuses;
}
