#include "playfield/brick_hits.h"

#include "assets/sound.h"
#include "core/random.h"
#include "playfield/bricks.h"
#include "playfield/kinds.h"
#include "playfield/playfield.h"

namespace {
void destroyBrick(Playfield& pf, int b) {
    float bx = pf.bricks[b].x;
    float by = pf.bricks[b].y;
    playSound(SoundBrickDestroyed);
    addSprite(pf.sprites, {.textureSlot = TextureExplosion,
                           .frameCount = textureFrames[TextureExplosion],
                           .frameDuration = 1.0f,
                           .x = bx,
                           .y = by,
                           .width = 0.18f,
                           .height = 0.08f,
                           .animating = true,
                           .removeAtEnd = true});
    spawnParticles(pf.particles, 25, 25.0f, bx, by, 0.85f, 0.7f, 0.0f);
    // One brick in eight on average leaves a bonus, of any kind alike.
    if (drawRandom() % 8 == 1)
        spawnBonus(pf.bonuses, bx, by, 0.075f, 0.075f, drawRandom() % BONUS_KIND_COUNT);
    removeBrick(pf, b);
}
}  // namespace

BrickStrike strikeSegment(Playfield& pf, int s) {
    int b = findBrickBySegment(pf, s);
    if (b < 0) {
        playSound(SoundBounce);
        return BrickStrike{};
    }
    Brick& brick = pf.bricks[b];
    bool damages = brickTypes[brick.type].takesDamage;
    if (!damages) {
        playSound(SoundBounce);
    } else {
        playSound(SoundBrickHit);
        // One at 0 or below breaks at this hit anyway; not counting it further
        // down keeps a level's huge negative count from wrapping round.
        if (brick.hits > 0) brick.hits -= 1;
        if (brickSprite(b) < pf.sprites.count) pf.sprites[brickSprite(b)].frame += 1;
    }
    bool broken = brick.hits < 1;
    if (broken) destroyBrick(pf, b);
    return BrickStrike{damages, broken};
}
