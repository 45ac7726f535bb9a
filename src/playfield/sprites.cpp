#include "playfield/sprites.h"

#include <algorithm>

#include "assets/textures.h"
#include "core/game_state.h"
#include "render/draw.h"
#include "render/quad.h"

int addSprite(SpriteTable& sprites, const NewSprite& sprite) {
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

void removeSprite(SpriteTable& sprites, int index) {
    sprites.removeAt(index);
}

void animateSprites(SpriteTable& sprites) {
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
            if (s.removeAtEnd) removeSprite(sprites, i);
        }
    }
}

namespace {
struct SpriteQuad {
    float left, right, bottom, top;
    float s0, s1;
};

SpriteQuad quadOf(const Sprite& s) {
    // Not reduced to the strip: a frame past the end wraps through the
    // texture's repeat mode, which one-frame brick pictures rely on.
    return SpriteQuad{s.x + s.offsetX - s.width / 2.0f,
                      s.x + s.offsetX + s.width / 2.0f,
                      s.y + s.offsetY - s.height / 2.0f,
                      s.y + s.offsetY + s.height / 2.0f,
                      static_cast<float>(s.frame) / static_cast<float>(s.frameCount),
                      static_cast<float>(s.frame + 1) / static_cast<float>(s.frameCount)};
}

void emitQuad(const SpriteQuad& q) {
    emitTexturedQuad(q.left, q.bottom, q.right, q.top, q.s0, q.s1);
}

void bindFor(const Sprite& s) {
    bindTextureSlotForQuad(s.textureSlot, 1.0f / static_cast<float>(s.frameCount), s.width,
                           s.height);
}

// Rectangles that only touch share no pixel: the rasteriser gives an edge's
// pixels to one side only, and snapping vertices to its grid keeps their order.
bool overlap(const SpriteQuad& a, const SpriteQuad& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

void drawSpritesInOrder(const SpriteTable& sprites) {
    for (int i = 0; i < sprites.count; ++i) {
        bindFor(sprites[i]);
        const SpriteQuad q = quadOf(sprites[i]);
        drawTexturedQuad(q.left, q.bottom, q.right, q.top, q.s0, q.s1);
    }
}

// Sprites in groups of one texture, each group one draw. A sprite joins the
// latest group of its texture when it overlaps nothing drawn after that
// group, so every pixel still sees its sprites in table order.
struct SpriteGroup {
    int slot;
    int head, tail;  // through nextInGroup
    SpriteQuad box;  // around every member
};
SpriteQuad quads[MAX_SPRITES];
int nextInGroup[MAX_SPRITES];
SpriteGroup groups[MAX_SPRITES];
// How far back a sprite looks for its group, so a frame of many small groups
// costs time in proportion to its sprites, not to their square.
constexpr int GROUPS_SEARCHED = 16;

bool overlapsGroup(const SpriteQuad& q, const SpriteGroup& g) {
    if (!overlap(q, g.box)) return false;
    for (int m = g.head; m >= 0; m = nextInGroup[m]) {
        if (overlap(q, quads[m])) return true;
    }
    return false;
}

void drawSpritesGrouped(const SpriteTable& sprites) {
    int groupCount = 0;
    for (int i = 0; i < sprites.count; ++i) {
        const SpriteQuad& q = quads[i] = quadOf(sprites[i]);
        nextInGroup[i] = -1;
        int joined = -1;
        for (int g = groupCount - 1; g >= 0 && g >= groupCount - GROUPS_SEARCHED; --g) {
            if (groups[g].slot == sprites[i].textureSlot) {
                joined = g;
                break;
            }
            if (overlapsGroup(q, groups[g])) break;
        }
        if (joined < 0) {
            groups[groupCount++] = SpriteGroup{sprites[i].textureSlot, i, i, q};
            continue;
        }
        SpriteGroup& g = groups[joined];
        nextInGroup[g.tail] = i;
        g.tail = i;
        g.box = SpriteQuad{std::min(g.box.left, q.left),
                           std::max(g.box.right, q.right),
                           std::min(g.box.bottom, q.bottom),
                           std::max(g.box.top, q.top),
                           0,
                           0};
    }
    for (int g = 0; g < groupCount; ++g) {
        // The filter is settled for every member before the draw begins.
        const Sprite* sized = nullptr;
        for (int m = groups[g].head; m >= 0; m = nextInGroup[m]) {
            const Sprite& s = sprites[m];
            if (sized && s.width == sized->width && s.height == sized->height &&
                s.frameCount == sized->frameCount)
                continue;
            bindFor(s);
            sized = &s;
        }
        beginQuads();
        for (int m = groups[g].head; m >= 0; m = nextInGroup[m]) emitQuad(quads[m]);
        endQuads();
    }
}
}  // namespace

void drawSprites(const SpriteTable& sprites) {
    if (drawShortcuts)
        drawSpritesGrouped(sprites);
    else
        drawSpritesInOrder(sprites);
}
