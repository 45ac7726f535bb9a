#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "assets/manifest.h"
#include "assets/text.h"
#include "assets/textures.h"
#include "core/game_state.h"
#include "game/game.h"
#include "gl_window.h"
#include "platform/gl.h"
#include "playfield/bonuses.h"
#include "playfield/sprites.h"
#include "recorder.h"

namespace {
// The game's own playfield, which its frames play on.
Playfield& pf = game.playfield;
// The shipped game folder: every picture of the manifest loads without a
// message and draws something visible in its place, with black cut out.
TEST(DefaultScene, EveryShippedPictureLoadsAndDraws) {
    ensureGlWindow();
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(QUORVEX_GAME_DIR);
    media.textureCount = 0;
    resetServiceRecord();
    loadAssetManifest("Setting.ini");
    std::filesystem::current_path(previous);
    EXPECT_TRUE(serviceRecord.boxes.empty());
    ASSERT_EQ(media.textureCount, 9);
    for (int slot = 1; slot <= 9; ++slot) EXPECT_NE(media.textureIds[slot], 0u) << slot;

    pf.sprites.clear();
    pf.bonuses.clear();
    struct Placed {
        int slot, frames;
        float x, y, w, h;
    };
    const Placed placed[] = {
        {1, 5, -0.6f, -0.6f, 0.35f, 0.25f}, {2, 24, -0.1f, -0.6f, 0.085f, 0.085f},
        {3, 1, -0.6f, 0.3f, 0.18f, 0.08f},  {4, 3, -0.2f, 0.3f, 0.18f, 0.08f},
        {5, 1, 0.2f, 0.3f, 0.18f, 0.08f},   {8, 8, 0.6f, 0.3f, 0.18f, 0.08f}};
    for (const Placed& p : placed)
        addSprite(pf.sprites, {p.slot, p.frames, 1, p.x, p.y, p.w, p.h, 0, 0});
    pf.sprites[3].frame = 2;  // the badly cracked tough brick
    pf.sprites[5].frame = 2;
    spawnBonus(pf.bonuses, 0.3f, -0.6f, 0.075f, 0.075f, 0);
    spawnBonus(pf.bonuses, 0.5f, -0.6f, 0.075f, 0.075f, 1);

    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
    drawSprites(pf.sprites);
    gameState.dt = 0;
    updateBonuses(pf.bonuses);
    drawBonuses(pf.bonuses);
    glDisable(GL_TEXTURE_2D);
    media.fontCount = 0;
    createFontsForWidth(800);
    glColor4f(1, 1, 0, 1);
    drawText(0, -0.9f, 0.8f, "Scores : %d  Count lives : %d", 120, 3);
    drawText(1, -0.9f, 0.65f, "New game  Credits  Scores  Exit");
    saveBackBuffer("default_scene.ppm");

    // The sprite's centre shows its picture (the paddle's bat lies a little above its
    // centre); a corner of the ball's square is cut out.
    for (const Placed& p : placed) {
        Rgba centre = readPixel(ndcToPixelX(p.x), ndcToPixelY(p.y + (p.slot == 1 ? 0.01f : 0)));
        EXPECT_GT(centre.r + centre.g + centre.b, 60) << "slot " << p.slot;
    }
    Rgba ballCorner = readPixel(ndcToPixelX(-0.1f - 0.04f), ndcToPixelY(-0.6f + 0.04f));
    EXPECT_LT(ballCorner.r + ballCorner.g + ballCorner.b, 30) << "the ball's corner is transparent";
    for (float x : {0.3f, 0.5f}) {
        Rgba bonus = readPixel(ndcToPixelX(x), ndcToPixelY(-0.6f));
        EXPECT_GT(bonus.r + bonus.g + bonus.b, 60);
    }
    media.fontCount = 0;
    media.fontBases[0] = media.fontBases[1] = 0;
    pf.sprites.clear();
    pf.bonuses.clear();
}
}  // namespace
