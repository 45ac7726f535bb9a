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
    int animating;
    int removeAtEnd;
};

constexpr int MAX_SPRITES = 1024;
extern EntityTable<Sprite, MAX_SPRITES> sprites;

// Returns the new sprite's index, or -1 when the table is full.
int addSprite(int textureSlot, int frameCount, float frameDuration, float x, float y, float width,
              float height, int animating, int removeAtEnd);
// Indices held elsewhere are not corrected here (removeBrick does that).
void removeSprite(int index);
void animateSprites();
void drawSprites();
