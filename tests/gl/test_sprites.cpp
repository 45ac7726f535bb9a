/*
 * Checks how sprites, bonuses and particles reach the screen by drawing small generated textures
 * over a grey back buffer and reading single pixels back. The fixture puts its textures into the
 * shared texture table and sets the blending and texturing state; each test then fills the
 * playfield, calls a draw function and compares pixels at chosen coordinates. Black texels become
 * transparent, so grey showing through proves the cut-out. Playfield, texture table and GL state
 * are all shared with the rest of the program, which is why the fixture resets them around each
 * test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "assets/textures.h"
#include "core/game_state.h"
#include "game/game.h"
#include "gl_window.h"
#include "platform/gl.h"
#include "playfield/bonuses.h"
#include "playfield/paddle.h"
#include "playfield/particles.h"
#include "playfield/sprites.h"

namespace {
// The game's own playfield, which its frames play on.
Playfield& pf = game.playfield;
constexpr int STRIP_SLOT = 62;
constexpr int SINGLE_SLOT = 63;
constexpr int BONUS_SLOT = 7;  // a kind-1 bonus's picture
// Both the width of one frame and the height of the strip. With 4 texels, columns 0 and 1 of a
// frame are black and columns 2 and 3 coloured.
constexpr int FRAME_TEXELS = 4;

struct Colour {
    unsigned char r, g, b;
};
// Fully saturated and distinct, so a wrong frame misses by 255 in some channel, far beyond the
// tolerance of near().
const Colour frameColours[3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
const Colour yellow = {255, 255, 0};

// Each frame's left half is pure black (cut out), its right half a colour.
unsigned makeTexture(const std::vector<Colour>& frames) {
    int width = FRAME_TEXELS * static_cast<int>(frames.size());
    std::vector<unsigned char> rgb;
    for (int row = 0; row < FRAME_TEXELS; ++row) {
        for (int x = 0; x < width; ++x) {
            bool black = x % FRAME_TEXELS < FRAME_TEXELS / 2;
            Colour c = black ? Colour{0, 0, 0} : frames[x / FRAME_TEXELS];
            rgb.insert(rgb.end(), {c.r, c.g, c.b});
        }
    }
    std::vector<unsigned char> rgba(rgb.size() / 3 * 4);
    // The second argument counts pixels, not bytes: three frames give 12 * 4 = 48 pixels, 144
    // bytes in and 192 out.
    convertToRgba(rgb.data(), width * FRAME_TEXELS, rgba.data());
    unsigned name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Nearest filtering keeps the edge between black and colour sharp. The default minifying
    // filter needs mipmaps, and with only level 0 uploaded the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, FRAME_TEXELS, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.data());
    return name;
}

class SpriteDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureGlWindow();
        saved[0] = media.textureIds[STRIP_SLOT];
        saved[1] = media.textureIds[SINGLE_SLOT];
        saved[2] = media.textureIds[BONUS_SLOT];
        strip = makeTexture({frameColours[0], frameColours[1], frameColours[2]});
        single = makeTexture({yellow});
        media.textureIds[STRIP_SLOT] = strip;
        media.textureIds[SINGLE_SLOT] = single;
        // The bonus slot shares the strip's texture, so TearDown has two names to delete for three
        // slots.
        media.textureIds[BONUS_SLOT] = strip;
        pf.sprites.clear();
        pf.particles.clear();
        pf.bonuses.clear();
        pf.paddles.clear();
        gameState.dt = 0;
        // What the frame driver sets before the playfield is drawn.
        glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_TEXTURE_2D);
        glColor4f(1, 1, 1, 1);
    }
    void TearDown() override {
        // The old names go back into the table before the test textures are deleted, so no slot is
        // left holding a deleted name.
        media.textureIds[STRIP_SLOT] = saved[0];
        media.textureIds[SINGLE_SLOT] = saved[1];
        media.textureIds[BONUS_SLOT] = saved[2];
        glDeleteTextures(1, &strip);
        glDeleteTextures(1, &single);
        glClearColor(0, 0, 0, 1);
        pf.sprites.clear();
        pf.particles.clear();
        pf.bonuses.clear();
    }
    unsigned saved[3] = {};
    unsigned strip = 0, single = 0;
};

// The slack covers rounding: a clear value of 0.5 may read back as 127 or 128.
bool near(int a, int b) {
    return std::abs(a - b) <= 3;
}

void expectColour(float x, float y, Colour c) {
    Rgba p = readPixel(ndcToPixelX(x), ndcToPixelY(y));
    EXPECT_TRUE(near(p.r, c.r) && near(p.g, c.g) && near(p.b, c.b))
        << "at (" << x << ", " << y << "): " << int(p.r) << " " << int(p.g) << " " << int(p.b)
        << ", expected " << int(c.r) << " " << int(c.g) << " " << int(c.b);
}

const Colour background = {127, 127, 127};

struct FrameCase {
    int slot, frameCount, frame;
    Colour shown;
};

TEST_F(SpriteDrawTest, ShowsItsFrameWithBlackCutOut) {
    const FrameCase cases[] = {
        {STRIP_SLOT, 3, 0, frameColours[0]},
        {STRIP_SLOT, 3, 1, frameColours[1]},
        {STRIP_SLOT, 3, 2, frameColours[2]},
        {STRIP_SLOT, 3, 4, frameColours[1]},  // past the strip: wraps to frame 1
        {SINGLE_SLOT, 1, 2, yellow},          // a damaged one-frame brick
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame << " of " << c.frameCount);
        // SetUp clears the buffer only once, so without this the previous case would show through
        // the transparent half.
        glClear(GL_COLOR_BUFFER_BIT);
        pf.sprites.clear();
        addSprite(pf.sprites, {c.slot, c.frameCount, 0, 0, 0, 1.2f, 0.8f, 0, 0});
        pf.sprites[0].frame = c.frame;
        drawSprites(pf.sprites);
        // The sprite is 1.2 by 0.8 around the origin, spanning x -0.6 to 0.6 and y -0.4 to 0.4,
        // with its coloured half starting at x = 0.
        expectColour(-0.3f, 0, background);  // left half of the frame: black texels
        expectColour(0.3f, 0, c.shown);
        expectColour(0.3f, 0.35f, c.shown);
        expectColour(0.3f, 0.45f, background);  // above the sprite
        expectColour(0.65f, 0, background);     // right of it
    }
}

TEST_F(SpriteDrawTest, OffsetsMoveThePictureAndLaterSpritesCoverEarlierOnes) {
    addSprite(pf.sprites, {STRIP_SLOT, 3, 0, 0, 0, 1.2f, 0.8f, 0, 0});
    addSprite(pf.sprites, {STRIP_SLOT, 3, 0, 0.4f, 0, 0.4f, 0.4f, 0, 0});
    pf.sprites[1].frame = 2;
    // The first sprite now spans x -0.8 to 0.4 and y -0.3 to 0.5, coloured from x = -0.2.
    pf.sprites[0].offsetX = -0.2f;
    pf.sprites[0].offsetY = 0.1f;
    drawSprites(pf.sprites);
    expectColour(0.1f, 0.45f, frameColours[0]);  // raised by 0.1
    // This point lies in the second sprite's transparent half, x 0.2 to 0.4, so the first one's
    // red shows through.
    expectColour(0.35f, 0, frameColours[0]);     // right of the second sprite's frame
    expectColour(0.5f, 0, frameColours[2]);
    expectColour(0.5f, 0.3f, background);  // above the second; the first now ends at 0.4
    expectColour(0.3f, 0.3f, frameColours[0]);
}

TEST_F(SpriteDrawTest, BonusShowsItsWholePicture) {
    spawnBonus(pf.bonuses, 0, 0, 0.6f, 0.4f, 1);
    updateBonuses(pf.bonuses);
    drawBonuses(pf.bonuses);
    // texels 0..11 across 0.6: three frames, each black then coloured
    const float left = -0.3f, texel = 0.6f / 12;
    expectColour(left + 0.5f * texel, 0, background);
    // One texel is 0.05 wide, so texel 3 is sampled at its middle, x = -0.3 + 0.175 = -0.125, in
    // the coloured half of frame 0.
    expectColour(left + 3.5f * texel, 0, frameColours[0]);
    expectColour(left + 7.5f * texel, 0, frameColours[1]);
    expectColour(left + 11.5f * texel, 0, frameColours[2]);
    expectColour(left + 11.5f * texel, 0.25f, background);
}

TEST_F(SpriteDrawTest, SparksAreSmoothPointsInTheirColour) {
    // the centre of window pixel (600, 449)
    const float x = 600.5f / 400 - 1, y = 1 - 449.5f / 300;
    spawnParticles(pf.particles, 1, 5.0f, x, y, 1, 1, 0);
    spawnParticles(pf.particles, 1, 5.0f, -0.5f, -0.5f, 0, 1, 1);
    pf.particles[1].alpha = 0;  // fully faded
    drawParticles(pf.particles);
    Rgba centre = readPixel(600, 449);
    EXPECT_GT(centre.r, 200);
    EXPECT_GT(centre.g, 200);
    EXPECT_LT(centre.b, 60);
    Rgba away = readPixel(605, 449);
    EXPECT_TRUE(near(away.r, 127) && near(away.b, 127));
    expectColour(-0.5f, -0.5f, background);

    // Drawing sparks must hand texturing back enabled and point smoothing off, while the point
    // size stays at 3.
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_POINT_SMOOTH));
    float size = 0;
    glGetFloatv(GL_POINT_SIZE, &size);
    EXPECT_EQ(size, 3.0f);
}

TEST_F(SpriteDrawTest, EmptySparkTableStillLeavesTexturingOn) {
    // Texturing starts off here, so the check passes only if drawParticles turns it on even with
    // nothing to draw.
    glDisable(GL_TEXTURE_2D);
    drawParticles(pf.particles);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
}  // namespace
