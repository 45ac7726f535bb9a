// Whole frames of the game's scenes at 1280 x 1024 beside the floor of each
// (the sky and the bricks at the least they can cost, below), and beside a
// frame that only clears, draws the sky and swaps as the game did before its
// drawing shortcuts, in the same window. Needs DISPLAY.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "app/app.h"
#include "assets/starfield.h"
#include "assets/textures.h"
#include "bench_scene.h"
#include "core/game_state.h"
#include "game/flow.h"
#include "game/frame.h"
#include "game/game.h"
#include "platform/events.h"
#include "platform/gl.h"
#include "platform/window.h"
#include "playfield/bricks.h"
#include "playfield/kinds.h"
#include "playfield/level.h"
#include "playfield/playfield.h"
#include "playfield/sprites.h"
#include "render/quad.h"

namespace {
// The game's own playfield, which its frames play on.
Playfield& pf = game.playfield;
constexpr int WIDTH = 1280;
constexpr int HEIGHT = 1024;

// The game's own start-up in its default folder, in a window of the benchmark's size.
bool openGameWindow(benchmark::State& state) {
    static bool tried = false;
    static const char* failure = nullptr;
    if (!tried) {
        tried = true;
        if (!std::getenv("DISPLAY")) {
            failure = "needs DISPLAY (scripts/bench.sh starts an X server)";
        } else if (chdir(QUORVEX_GAME_DIR) != 0) {
            failure = "cannot enter the game folder " QUORVEX_GAME_DIR;
        } else if (!initVideo() || !createGameWindow("Quorvex", WIDTH, HEIGHT)) {
            failure = "cannot open the window";
        } else {
            gameState.screenWidth = WIDTH;
            gameState.screenHeight = HEIGHT;
            startUp();
            showGameWindow();
        }
    }
    if (failure) state.SkipWithError(failure);
    return !failure;
}

// The main loop takes every waiting event before each frame.
void takeEvents() {
    Message message;
    while (pollMessage(&message)) {
    }
}

void countFrames(benchmark::State& state) {
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The argument turns the drawing shortcuts off (0) or on (1).
void BM_RenderFrame(benchmark::State& state, bool alternating) {
    if (!openGameWindow(state)) return;
    if (!loadWorstCaseScene()) {
        state.SkipWithError("the worst-case scene did not load");
        return;
    }
    // Every brick's picture differs from the one drawn before it.
    if (alternating) {
        for (int i = 0; i < pf.bricks.count; ++i)
            pf.sprites[brickSprite(i)].textureSlot = TextureBrickPlain + i % 2;
    }
    setDrawShortcuts(state.range(0) != 0);
    for (auto _ : state) {
        takeEvents();
        restoreWorstCaseScene();
        renderFrame();
    }
    setDrawShortcuts(true);
    countFrames(state);
}
BENCHMARK_CAPTURE(BM_RenderFrame, worst_case, false)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_RenderFrame, alternating, true)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Clear, the sky, swap; optionally the sprites of whatever scene is loaded.
void drawBareFrame(bool withSprites) {
    glClear(GL_COLOR_BUFFER_BIT);
    glColor4f(1, 1, 1, 1);
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, starfieldTexture);
    drawFullScreenQuad();
    if (withSprites) drawSprites(pf.sprites);
    swapGameWindow();
}

void BM_BareFrame(benchmark::State& state) {
    if (!openGameWindow(state)) return;
    for (auto _ : state) {
        takeEvents();
        drawBareFrame(false);
    }
    countFrames(state);
}
BENCHMARK(BM_BareFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// Not a reference: the sky alone as the game now draws it (opaque, linear,
// no clear), so the figures show what the shortcuts saved on the sky.
void BM_SkyOnlyAsDrawnNow(benchmark::State& state) {
    if (!openGameWindow(state)) return;
    setDrawShortcuts(true);
    glColor4f(1, 1, 1, 1);
    glEnable(GL_TEXTURE_2D);
    for (auto _ : state) {
        takeEvents();
        glDisable(GL_BLEND);
        bindTextureForQuad(starfieldTexture, 1, 2, 2);
        drawFullScreenQuad();
        glEnable(GL_BLEND);
        swapGameWindow();
    }
    countFrames(state);
}
BENCHMARK(BM_SkyOnlyAsDrawnNow)->Unit(benchmark::kMillisecond)->UseRealTime();

// Not targets, but they show where the difference comes from: the worst
// case's sprites (bricks, ball, paddle) alone over the bare frame, once with
// their own pictures and once with every brick showing the same one, which
// saves the texture switch between neighbours; and the first level of the
// default folder with the ball resting and no sparks.
void BM_BareFrameWithSprites(benchmark::State& state, bool onePicture) {
    if (!openGameWindow(state)) return;
    if (!loadWorstCaseScene()) {
        state.SkipWithError("the worst-case scene did not load");
        return;
    }
    if (onePicture) {
        for (int i = 0; i < pf.bricks.count; ++i)
            pf.sprites[brickSprite(i)].textureSlot = TextureBrickPlain;
    }
    setDrawShortcuts(false);  // one bind and one draw per sprite
    for (auto _ : state) {
        takeEvents();
        drawBareFrame(true);
    }
    setDrawShortcuts(true);
    countFrames(state);
}
BENCHMARK_CAPTURE(BM_BareFrameWithSprites, own_pictures, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_BareFrameWithSprites, one_picture, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void renderLevelFrames(benchmark::State& state, const char* level) {
    if (!openGameWindow(state)) return;
    clearPlayfield(pf);
    loadLevel(pf, level, gameState.cursorX);
    gameState.menuVisible = 0;
    gameState.ballLaunched = 0;
    gameState.dt = 0;
    setDrawShortcuts(state.range(0) != 0);
    for (auto _ : state) {
        takeEvents();
        renderFrame();
    }
    setDrawShortcuts(true);
    countFrames(state);
}
// Argument 0 draws without the drawing shortcuts, 1 with them (as the game does).
void BM_RenderFrameFirstLevel(benchmark::State& state) {
    renderLevelFrames(state, "Levels/Level_01.lvl");
}
BENCHMARK(BM_RenderFrameFirstLevel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Not a reference: the first level's sky and sprites (bricks, paddle, ball)
// as the game draws them, without the HUD, to split what the game's frame
// adds to its floor into the sprites' part and the rest.
void BM_SkyAndSpritesFirstLevel(benchmark::State& state) {
    if (!openGameWindow(state)) return;
    clearPlayfield(pf);
    loadLevel(pf, "Levels/Level_01.lvl", gameState.cursorX);
    gameState.menuVisible = 0;
    gameState.ballLaunched = 0;
    gameState.dt = 0;
    setDrawShortcuts(true);
    renderFrame();  // the ball set on the paddle
    glColor4f(1, 1, 1, 1);
    glEnable(GL_TEXTURE_2D);
    for (auto _ : state) {
        takeEvents();
        glDisable(GL_BLEND);
        bindTextureForQuad(starfieldTexture, 1, 2, 2);
        drawFullScreenQuad();
        glEnable(GL_BLEND);
        drawSprites(pf.sprites);
        swapGameWindow();
    }
    countFrames(state);
}
BENCHMARK(BM_SkyAndSpritesFirstLevel)->Unit(benchmark::kMillisecond)->UseRealTime();

// The fullest level of the default folder: the browser build's benchmark scene
// (tests/web/bench.js), for the two to be set side by side.
void BM_RenderFrameFullestLevel(benchmark::State& state) {
    renderLevelFrames(state, "Levels/Level_10.lvl");
}
BENCHMARK(BM_RenderFrameFullestLevel)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: what drawing a scene's pixels costs at the least, the reference
// of the frame figures. The sky opaque over the whole window, then every
// brick's quad in one draw with one texture, and nothing else. `linear` 0
// filters the brick picture as the game must at 1280 x 1024 (drawn 115 pixels
// wide, its 128 texels are minified, so mipmapped), 1 linearly: the least
// with pictures that are only magnified.
void drawFloorFrames(benchmark::State& state, bool linear) {
    unsigned brickTexture = media.textureIds[TextureBrickPlain];
    glBindTexture(GL_TEXTURE_2D, brickTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    linear ? GL_LINEAR : GL_LINEAR_MIPMAP_LINEAR);
    glBindTexture(GL_TEXTURE_2D, starfieldTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glColor4f(1, 1, 1, 1);
    glEnable(GL_TEXTURE_2D);
    for (auto _ : state) {
        takeEvents();
        glDisable(GL_BLEND);
        glBindTexture(GL_TEXTURE_2D, starfieldTexture);
        drawFullScreenQuad();
        glEnable(GL_BLEND);
        glBindTexture(GL_TEXTURE_2D, brickTexture);
        glBegin(GL_QUADS);
        for (int i = 0; i < pf.bricks.count; ++i) {
            const Sprite& s = pf.sprites[brickSprite(i)];
            float l = s.x - s.width / 2, r = s.x + s.width / 2;
            float b = s.y - s.height / 2, t = s.y + s.height / 2;
            glTexCoord2f(0, 0);
            glVertex2f(l, b);
            glTexCoord2f(0, 1);
            glVertex2f(l, t);
            glTexCoord2f(1, 1);
            glVertex2f(r, t);
            glTexCoord2f(1, 0);
            glVertex2f(r, b);
        }
        glEnd();
        swapGameWindow();
    }
    // The game's own filters back for whatever runs next.
    setDrawShortcuts(true);
    glBindTexture(GL_TEXTURE_2D, brickTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glBindTexture(GL_TEXTURE_2D, starfieldTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    countFrames(state);
}

// The worst case's floor (255 bricks).
void BM_BricksInOneDraw(benchmark::State& state) {
    if (!openGameWindow(state)) return;
    if (!loadWorstCaseScene()) {
        state.SkipWithError("the worst-case scene did not load");
        return;
    }
    drawFloorFrames(state, state.range(0) != 0);
}
BENCHMARK(BM_BricksInOneDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first default level's floor.
void BM_FloorFrameFirstLevel(benchmark::State& state) {
    if (!openGameWindow(state)) return;
    clearPlayfield(pf);
    loadLevel(pf, "Levels/Level_01.lvl", gameState.cursorX);
    drawFloorFrames(state, false);
}
BENCHMARK(BM_FloorFrameFirstLevel)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
