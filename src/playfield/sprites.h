#pragma once
#include "playfield/entity_table.h"

struct Sprite {
    float x, y;
    float offsetX, offsetY;
    float width, height;
    int frameCount;
    float frameDuration;  // in animation units: 10 a second of game time
    int frame;
    float frameTimer;
    int textureSlot;
    bool animating;
    bool removeAtEnd;
};

constexpr int MAX_SPRITES = 1024;
using SpriteTable = EntityTable<Sprite, MAX_SPRITES>;

// What a new sprite starts with; a field left out is 0 or false.
struct NewSprite {
    int textureSlot = 0;
    int frameCount = 0;
    float frameDuration = 0;
    float x = 0, y = 0;
    float width = 0, height = 0;
    bool animating = false;
    bool removeAtEnd = false;
};
// Returns the new sprite's index, or -1 when the table is full.
int addSprite(SpriteTable& sprites, const NewSprite& sprite);
// Indices held elsewhere are not corrected here (removeBrick does that).
void removeSprite(SpriteTable& sprites, int index);
void animateSprites(SpriteTable& sprites);
void drawSprites(const SpriteTable& sprites);
