#include "playfield/sprites.h"

#include "assets/quad.h"
#include "assets/textures.h"
#include "core/game_state.h"

int addSprite(const NewSprite& sprite) {
    Sprite* s = sprites.add();
    if (!s) return -1;
    s->x = sprite.x;
    s->y = sprite.y;
    s->width = sprite.width;
    s->height = sprite.height;
    s->frameCount = sprite.frameCount;
    s->frameDuration = sprite.frameDuration;
    s->textureSlot = sprite.textureSlot;
    s->animating = sprite.animating;
    s->removeAtEnd = sprite.removeAtEnd;
    return sprites.count - 1;
}

void removeSprite(int index) {
    sprites.removeAt(index);
}

void animateSprites() {
    // A removed sprite's successor moves into place i and waits for the next
    // frame, so the loop always goes on with i + 1.
    for (int i = 0; i < sprites.count; ++i) {
        Sprite& s = sprites[i];
        if (!s.animating) continue;
        s.frameTimer += gameState.dt * 10.0f;
        if (!(s.frameTimer < s.frameDuration)) {
            s.frameTimer = 0.0f;  // the excess is dropped on purpose
            s.frame += 1;
        }
        if (s.frame >= s.frameCount) {
            s.frame = 0;
            if (s.removeAtEnd) removeSprite(i);
        }
    }
}

void drawSprites() {
    for (int i = 0; i < sprites.count; ++i) {
        const Sprite& s = sprites[i];
        bindTextureSlot(s.textureSlot);
        float left = s.x + s.offsetX - s.width / 2.0f;
        float right = s.x + s.offsetX + s.width / 2.0f;
        float bottom = s.y + s.offsetY - s.height / 2.0f;
        float top = s.y + s.offsetY + s.height / 2.0f;
        // Not reduced to the strip: a frame past the end wraps through the
        // texture's repeat mode, which one-frame brick pictures rely on.
        float s0 = static_cast<float>(s.frame) / static_cast<float>(s.frameCount);
        float s1 = static_cast<float>(s.frame + 1) / static_cast<float>(s.frameCount);
        drawTexturedQuad(left, bottom, right, top, s0, s1);
    }
}
