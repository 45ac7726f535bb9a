// The drawing shortcuts (opaque sky without a clear, linear filtering of
// textures only ever magnified, sprites grouped by texture) must give the
// pixels of the plain drawing byte for byte, and the idle menu must keep every
// step of the frames it does not draw. The game is started in its default
// folder at the size QUORVEX_TEST_VIDEO_SIZE names (WIDTHxHEIGHT).

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/input_latch.h"
#include "assets/manifest.h"
#include "assets/textures.h"
#include "bench_scene.h"
#include "core/game_state.h"
#include "core/random.h"
#include "game/captions.h"
#include "game/flow.h"
#include "game/frame.h"
#include "game/game.h"
#include "game/menu.h"
#include "platform/cursor.h"
#include "platform/gl.h"
#include "platform/window.h"
#include "playfield/ball.h"
#include "playfield/bonuses.h"
#include "playfield/bricks.h"
#include "playfield/kinds.h"
#include "playfield/level.h"
#include "playfield/paddle.h"
#include "playfield/particles.h"
#include "playfield/playfield.h"
#include "playfield/segments.h"
#include "playfield/sprites.h"

namespace {
// The game's own playfield, which its frames play on.
Playfield& pf = game.playfield;
int width = 800, height = 600;

// Everything a frame can change.
struct Snapshot {
    GameState state;
    uint8_t keys[256];
    uint32_t random;
    Game game;
};
Snapshot saved;

void take(Snapshot* s) {
    s->state = gameState;
    std::memcpy(s->keys, keyDown, sizeof keyDown);
    s->random = randomState;
    s->game = game;
}

void restore(const Snapshot& s) {
    gameState = s.state;
    std::memcpy(keyDown, s.keys, sizeof keyDown);
    randomState = s.random;
    game = s.game;
}

// Names the first part of two snapshots that differs, or returns "".
std::string difference(const Snapshot& a, const Snapshot& b) {
#define QUORVEX_SAME(field) \
    if (std::memcmp(&a.field, &b.field, sizeof a.field) != 0) return #field;
    QUORVEX_SAME(state)
    QUORVEX_SAME(keys)
    QUORVEX_SAME(random)
    QUORVEX_SAME(game.playfield.sprites)
    QUORVEX_SAME(game.playfield.segments)
    QUORVEX_SAME(game.playfield.bricks)
    QUORVEX_SAME(game.playfield.balls)
    QUORVEX_SAME(game.playfield.paddles)
    QUORVEX_SAME(game.playfield.bonuses)
    QUORVEX_SAME(game.playfield.particles)
    QUORVEX_SAME(game.menuItems)
#undef QUORVEX_SAME
    return "";
}

std::vector<uint8_t> readFrame() {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

void savePpm(const std::string& path, const std::vector<uint8_t>& rgba) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fprintf(f, "P6\n%d %d\n255\n", width, height);
    for (int row = height - 1; row >= 0; --row) {
        for (int x = 0; x < width; ++x) std::fwrite(&rgba[(row * width + x) * 4], 1, 3, f);
    }
    std::fclose(f);
}

// A back buffer full of a colour no frame draws, so a pixel the frame leaves
// alone shows.
void fillBackBufferWithJunk() {
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0, 0, 0, 0);
}

void expectSamePixels(const std::vector<uint8_t>& plain, const std::vector<uint8_t>& fast,
                      const std::string& scene) {
    size_t differing = 0, first = 0;
    for (size_t i = 0; i < plain.size(); i += 4) {
        if (std::memcmp(&plain[i], &fast[i], 3) == 0) continue;
        if (differing++ == 0) first = i / 4;
    }
    EXPECT_EQ(differing, 0u) << scene << ": first at x " << first % width << ", y "
                             << height - 1 - static_cast<int>(first / width)
                             << " from the top; both frames saved as " << scene << "-*.ppm";
    if (differing) {
        savePpm(scene + "-plain.ppm", plain);
        savePpm(scene + "-shortcuts.ppm", fast);
    }
}

// The scene as it stands, drawn once plainly and once with the shortcuts,
// each from the same state; the shortcuts must change no state either.
void expectSameFrame(const std::string& scene) {
    Snapshot before, afterPlain, afterFast;
    take(&before);
    setDrawShortcuts(false);
    fillBackBufferWithJunk();
    drawFrame();
    std::vector<uint8_t> plain = readFrame();
    take(&afterPlain);

    restore(before);
    setDrawShortcuts(true);
    fillBackBufferWithJunk();
    drawFrame();
    std::vector<uint8_t> fast = readFrame();
    take(&afterFast);
    expectSamePixels(plain, fast, scene);
    EXPECT_EQ(difference(afterPlain, afterFast), "") << scene;
}

int pixelX(float x) {
    return static_cast<int>((x + 1) * 0.5f * width);
}
int pixelY(float y) {
    return static_cast<int>((1 - y) * 0.5f * height);
}
void pointAt(float x, float y) {
    setCursorPosition(pixelX(x), pixelY(y));
}

class SameFrames : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (const char* size = std::getenv("QUORVEX_TEST_VIDEO_SIZE")) {
            ASSERT_EQ(std::sscanf(size, "%dx%d", &width, &height), 2) << size;
        }
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs an X server";
        ASSERT_EQ(chdir(QUORVEX_GAME_DIR), 0);
        ASSERT_TRUE(initVideo());
        ASSERT_TRUE(createGameWindow("Quorvex", width, height));
        gameState.screenWidth = width;
        gameState.screenHeight = height;
        startUp();
        glReadBuffer(GL_BACK);
        take(&saved);
    }

    void SetUp() override {
        restore(saved);
        setDrawShortcuts(true);
    }

    void playLevel(const char* path) {
        clearPlayfield(pf);
        loadLevel(pf, path, gameState.cursorX);
        gameState.menuVisible = 0;
        gameState.ballLaunched = 0;
        gameState.dt = 0;
        pointAt(0.2f, -0.5f);
    }
};

TEST_F(SameFrames, EveryDefaultLevel) {
    ASSERT_GT(gameState.levelCount, 0);
    for (int i = 0; i < gameState.levelCount; ++i) {
        playLevel(levelFiles[i]);
        expectSameFrame("level-" + std::to_string(i + 1));
    }
}

TEST_F(SameFrames, BenchmarkScenes) {
    struct Pictures {
        const char* name;
        int (*slotOfBrick)(int brick);  // nullptr: the scene's own
    };
    const Pictures variants[] = {
        {"bench-own-pictures", nullptr},
        {"bench-alternating", [](int b) { return int(brickTypes[b % BRICK_TYPE_COUNT].picture); }},
        {"bench-one-picture", [](int) { return int(TextureBrickPlain); }},
    };
    for (const Pictures& v : variants) {
        ASSERT_TRUE(loadWorstCaseScene());
        if (v.slotOfBrick) {
            for (int b = 0; b < pf.bricks.count; ++b)
                pf.sprites[brickSprite(b)].textureSlot = v.slotOfBrick(b);
        }
        setCursorPosition(gameState.cursorX, gameState.cursorY);
        expectSameFrame(v.name);
    }
}

TEST_F(SameFrames, SparksBonusesAndAnExplosionInFlight) {
    playLevel(levelFiles[0]);
    gameState.ballLaunched = 1;
    gameState.dt = 1.0f / 60;
    pf.balls[0].x = -0.2f;
    pf.balls[0].y = -0.3f;
    int explosion = addSprite(pf.sprites, {.textureSlot = TextureExplosion,
                                           .frameCount = textureFrames[TextureExplosion],
                                           .frameDuration = 1.0f,
                                           .x = 0.1f,
                                           .y = 0.4f,
                                           .width = 0.18f,
                                           .height = 0.08f,
                                           .animating = true,
                                           .removeAtEnd = true});
    pf.sprites[explosion].frame = 3;
    spawnParticles(pf.particles, 25, 4.0f, 0.1f, 0.4f, 1.0f, 0.6f, 0.1f);
    spawnParticles(pf.particles, 25, 4.0f, -0.5f, 0.2f, 0.3f, 0.8f, 1.0f);
    spawnBonus(pf.bonuses, 0.1f, 0.1f, 0.075f, 0.075f, BonusSlow);
    spawnBonus(pf.bonuses, -0.4f, -0.1f, 0.075f, 0.075f, BonusFast);
    for (int b = 0; b < pf.bricks.count; b += 3) pf.sprites[brickSprite(b)].offsetX = 0.004f;
    expectSameFrame("sparks-bonuses");
}

TEST_F(SameFrames, MenuWithEachHoverAndBothPanels) {
    gameState.menuVisible = 1;
    const struct {
        const char* name;
        float x, y;
    } pointers[] = {{"menu-no-hover", 0.0f, 0.6f},
                    {"menu-new-game", -0.7125f, -0.35f},
                    {"menu-credits", -0.235f, -0.8f},
                    {"menu-scores", 0.275f, -0.8f},
                    {"menu-exit", 0.7125f, -0.35f}};
    for (const auto& p : pointers) {
        pointAt(p.x, p.y);
        expectSameFrame(p.name);
    }
    // Each panel opened as a player opens it, then seen with the pointer on it
    // and off it.
    for (int button : {int(ItemScores), int(ItemCredits)}) {
        pointAt(game.menuItems[button].x, game.menuItems[button].y);
        gameState.mouseHeld = 1;
        drawFrame();
        gameState.mouseHeld = 0;
        ASSERT_EQ(game.menuItems.count, 5);
        std::string panel = button == ItemScores ? "menu-scores-panel" : "menu-credits-panel";
        pointAt(0.1f, 0.1f);
        expectSameFrame(panel + "-hovered");
        pointAt(0.9f, 0.9f);
        expectSameFrame(panel);
    }
}

// The idle menu against drawn frames: from the same start, Escape held in the
// menu and a spark outside the field (its course turns in every frame, drawn
// or not), every frame must leave the same state, and the frame that closes
// the menu the same pixels.
TEST_F(SameFrames, IdleMenuKeepsEveryStepOfTheFramesItDoesNotDraw) {
    playLevel(levelFiles[0]);
    gameState.menuVisible = 1;
    gameState.escTimer = 0;
    keyDown[KeyEscape] = 1;
    spawnParticles(pf.particles, 1, 1000.0f, 1.02f, 0.0f, 1, 1, 1);
    spawnBonus(pf.bonuses, 0.0f, 0.0f, 0.075f, 0.075f, 1);  // drawn into the unseen back buffer
    Snapshot start;
    take(&start);

    constexpr int FRAMES = 24;
    constexpr int CLOSING = 21;  // 20 steps of 0.05 bring the timer to 1
    std::vector<Snapshot> drawn(FRAMES + 1);
    std::vector<uint8_t> drawnClosing, idleClosing;
    for (int f = 1; f <= FRAMES; ++f) {
        drawFrame();
        take(&drawn[f]);
        if (f == CLOSING) drawnClosing = readFrame();
    }

    restore(start);
    pointAt(0.2f, -0.5f);  // closing the menu moved the pointer
    std::string idleFrames;
    Snapshot now;
    for (int f = 1; f <= FRAMES; ++f) {
        if (f > 1) fillBackBufferWithJunk();
        bool drew = drawFrameIfChanged(f == 1);
        idleFrames += drew ? '.' : 'i';
        take(&now);
        EXPECT_EQ(difference(drawn[f], now), "") << "frame " << f;
        if (f == CLOSING) idleClosing = readFrame();
    }
    // Drawn once, idle until Escape closes the menu, then drawn again.
    EXPECT_EQ(idleFrames,
              "." + std::string(CLOSING - 2, 'i') + std::string(FRAMES - CLOSING + 1, '.'));
    EXPECT_FALSE(gameState.menuVisible);
    expectSamePixels(drawnClosing, idleClosing, "menu-closed-after-idle");
}

TEST_F(SameFrames, AnythingTheMenuShowsThatChangesIsDrawn) {
    gameState.menuVisible = 1;
    pointAt(0.0f, 0.6f);
    Snapshot idleMenu;
    take(&idleMenu);
    const struct {
        const char* change;
        bool messages;
        void (*apply)();
    } cases[] = {
        {"nothing", false, [] {}},
        {"an event", true, [] {}},
        {"the pointer moved", false, [] { pointAt(0.01f, 0.6f); }},
        {"the button held", false, [] { gameState.mouseHeld = 1; }},
        {"the scores panel opened", false,
         [] {
             gameState.scoresPanelOpen = 1;
             addMenuItem({.width = 1, .height = 1, .r = 1, .a = 0.5f});
         }},
        {"the totals raised", false, [] { gameState.totalScore += 10; }},
        {"the menu closed", false, [] { gameState.menuVisible = 0; }},
    };
    for (const auto& c : cases) {
        restore(idleMenu);
        ASSERT_TRUE(drawFrameIfChanged(true)) << c.change;
        ASSERT_FALSE(drawFrameIfChanged(false)) << c.change << ": the menu idles before the change";
        c.apply();
        EXPECT_EQ(drawFrameIfChanged(c.messages), std::strcmp(c.change, "nothing") != 0)
            << c.change;
    }
}
// A tap between two frames: its release waits for the frame that saw the
// press, then takes effect with no event of its own, and the frame after it
// must show the button up again.
TEST_F(SameFrames, TheMenuDrawsATapsLatchedRelease) {
    gameState.menuVisible = 1;
    pointAt(0.0f, 0.6f);
    ASSERT_TRUE(drawFrameIfChanged(true));
    ASSERT_FALSE(drawFrameIfChanged(false));
    pressInput(LEFT_BUTTON_INPUT);
    releaseInput(LEFT_BUTTON_INPUT);
    EXPECT_TRUE(drawFrameIfChanged(true)) << "the press";
    finishInputFrame();
    ASSERT_EQ(gameState.mouseHeld, 0);
    EXPECT_TRUE(drawFrameIfChanged(false)) << "the latched release";
    EXPECT_FALSE(drawFrameIfChanged(false)) << "after the release";
}
// The game-over caption fades over the menu by the frame clock alone, with no
// event: whatever the screen shows must be its alpha of that frame, and the
// menu idles again once it is gone.
TEST_F(SameFrames, TheMenuDrawsEveryFrameOfAFadingCaption) {
    gameState.menuVisible = true;
    pointAt(0.0f, 0.6f);
    gameState.lastMs = 1000;
    showGameOverCaption(120, 7);
    float shownAlpha = -1;
    for (int f = 0; f < 4 * 60; ++f) {
        gameState.lastMs += 16;
        bool drew = drawFrameIfChanged(f == 0);
        Caption caption{};
        float alpha = currentCaption(&caption) ? caption.alpha : 0.0f;
        if (drew) shownAlpha = alpha;
        EXPECT_EQ(shownAlpha, alpha) << "frame " << f << " shows the caption of an earlier one";
    }
    EXPECT_FALSE(drawFrameIfChanged(false)) << "the caption is gone";
    clearCaptions();
}

// The share of the pixels inside a rectangle of the field where two frames
// differ.
float differingIn(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, float left,
                  float bottom, float right, float top) {
    int count = 0, all = 0;
    for (int y = height - pixelY(bottom); y < height - pixelY(top); ++y) {
        for (int x = pixelX(left); x < pixelX(right); ++x, ++all) {
            size_t i = (static_cast<size_t>(y) * width + x) * 4;
            if (std::memcmp(&a[i], &b[i], 3) != 0) ++count;
        }
    }
    return all ? static_cast<float>(count) / all : 0.0f;
}

// A frame's steps take away some of what its picture shows: the bonus the
// paddle catches is still seen in that frame, and a click on the menu is seen
// from the next frame on.
TEST_F(SameFrames, AFrameShowsWhatItsOwnStepsTakeAway) {
    playLevel(levelFiles[0]);
    drawFrame();  // the paddle under the pointer
    Snapshot start;
    take(&start);
    float x = pf.paddles[0].x, y = PADDLE_TOP - 0.02f;
    spawnBonus(pf.bonuses, x, y, 0.075f, 0.075f, BonusSlow);
    int score = gameState.score;
    drawFrame();
    std::vector<uint8_t> caught = readFrame();
    EXPECT_EQ(pf.bonuses.count, 0);
    EXPECT_EQ(gameState.score, score + 10);
    restore(start);
    drawFrame();
    std::vector<uint8_t> without = readFrame();
    EXPECT_GT(differingIn(caught, without, x - 0.03f, y - 0.03f, x + 0.03f, y + 0.03f), 0.5f)
        << "the caught bonus is not in its frame";

    restore(saved);
    gameState.menuVisible = 1;
    pointAt(game.menuItems[ItemScores].x, game.menuItems[ItemScores].y);
    drawFrame();
    take(&start);
    drawFrame();
    std::vector<uint8_t> unclicked = readFrame();
    restore(start);
    gameState.mouseHeld = 1;
    drawFrame();
    std::vector<uint8_t> clicked = readFrame();
    gameState.mouseHeld = 0;
    EXPECT_TRUE(gameState.scoresPanelOpen);
    EXPECT_TRUE(clicked == unclicked) << "the click's frame shows the menu as it found it";
    drawFrame();
    EXPECT_FALSE(readFrame() == unclicked) << "the next frame shows the panel";
}
}  // namespace
