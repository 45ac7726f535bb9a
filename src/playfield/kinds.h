#pragma once
// Names for the numbered things of the game: the texture and sound slots that
// Setting.ini fills in its order, the brick types of the level files and the
// capsule kinds, with the facts that tell one type or kind from another.
// A new brick type or capsule kind is a slot and a row here, its picture in
// Setting.ini and the asset generator's painting of it.

enum TextureSlot {
    TextureNone = 0,  // never filled: binds the default texture
    TexturePaddle = 1,
    TextureBall = 2,  // its first frame is also the menu's cursor
    TextureBrickPlain = 3,
    TextureBrickTough = 4,
    TextureBrickSteel = 5,
    TextureCapsuleSlow = 6,
    TextureCapsuleFast = 7,
    TextureExplosion = 8,
    TextureMenu = 9,
    TEXTURE_SLOT_COUNT
};

// Frames side by side in each slot's picture, from left to right.
constexpr int textureFrames[TEXTURE_SLOT_COUNT] = {0, 5, 24, 1, 3, 1, 1, 1, 8, 1};

enum SoundSlot {
    SoundBrickDestroyed = 0,
    SoundBounce = 1,  // a wall, the paddle or a brick that takes no damage
    SoundBrickHit = 2,
    SoundCapsuleCaught = 3,
    SoundBallLost1 = 4,  // one of the two, drawn at random
    SoundBallLost2 = 5,
    SoundLevelDone1 = 6,  // one of the two, drawn at random
    SoundLevelDone2 = 7,
    SOUND_SLOT_COUNT
};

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

enum CapsuleKind { CapsuleSlow = 0, CapsuleFast = 1, CAPSULE_KIND_COUNT };

struct CapsuleKindFacts {
    TextureSlot picture;
    float speedChange;  // to the ball's speed when caught, within the ball's limits
};

constexpr CapsuleKindFacts capsuleKinds[CAPSULE_KIND_COUNT] = {
    {TextureCapsuleSlow, -0.5f},
    {TextureCapsuleFast, 0.5f},
};

constexpr bool isCapsuleKind(int kind) {
    return kind >= 0 && kind < CAPSULE_KIND_COUNT;
}
