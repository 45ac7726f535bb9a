#pragma once
// Names for the numbered things of the game: the texture and sound slots that
// Setting.ini fills in its order, the brick types of the level files and the
// bonus kinds, with the facts that tell one type or kind from another.
// A new brick type or bonus kind is a row here, its picture's row in
// catalogue.h, its file in Setting.ini and the asset generator's painter.
// What falls from a broken brick is a bonus in the code (Bonus, bonusKinds)
// and a capsule in the player's documents.

#include "playfield/catalogue.h"

// The slots are the catalogue's rows, in its order.
#define QUORVEX_TEXTURE_SLOT(name, ...) Texture##name,
enum TextureSlot {
    TextureNone = 0,  // never filled: binds the default texture
    QUORVEX_PICTURE_SLOTS(QUORVEX_TEXTURE_SLOT) TEXTURE_SLOT_COUNT
};
#undef QUORVEX_TEXTURE_SLOT

// Frames side by side in each slot's picture, from left to right.
#define QUORVEX_TEXTURE_FRAMES(name, frames, ...) frames,
constexpr int textureFrames[TEXTURE_SLOT_COUNT] = {0,
                                                   QUORVEX_PICTURE_SLOTS(QUORVEX_TEXTURE_FRAMES)};
#undef QUORVEX_TEXTURE_FRAMES

#define QUORVEX_SOUND_SLOT(name, ...) Sound##name,
enum SoundSlot { QUORVEX_SOUND_SLOTS(QUORVEX_SOUND_SLOT) SOUND_SLOT_COUNT };
#undef QUORVEX_SOUND_SLOT

enum BrickType { BrickPlain = 0, BrickTough = 1, BrickSteel = 2, BRICK_TYPE_COUNT };

struct BrickTypeFacts {
    const char* name;
    TextureSlot picture;  // its frames: a damaging hit shows the next one
    // Counted among the bricks left, so the level waits for it.
    bool breakable;
    // A hit costs it one of its hits and scores a point; any other hit only
    // bounces the ball.
    bool takesDamage;
};

constexpr BrickTypeFacts brickTypes[BRICK_TYPE_COUNT] = {
    {"plain", TextureBrickPlain, true, true},
    {"tough", TextureBrickTough, true, true},
    {"unbreakable", TextureBrickSteel, false, false},
};

constexpr bool isBrickType(int type) {
    return type >= 0 && type < BRICK_TYPE_COUNT;
}

enum BonusKind { BonusSlow = 0, BonusFast = 1, BONUS_KIND_COUNT };

struct BonusKindFacts {
    TextureSlot picture;
    float speedChange;  // to the ball's speed when caught, within the ball's limits
};

constexpr BonusKindFacts bonusKinds[BONUS_KIND_COUNT] = {
    {TextureBonusSlow, -0.5f},
    {TextureBonusFast, 0.5f},
};

constexpr bool isBonusKind(int kind) {
    return kind >= 0 && kind < BONUS_KIND_COUNT;
}
