#pragma once
#include "playfield/entity_table.h"

struct Bonus {
    float x, y;
    float width, height;
    int textureSlot;
    int kind;  // a CapsuleKind
};

constexpr int MAX_BONUSES = 32;
extern EntityTable<Bonus, MAX_BONUSES> bonuses;

// A kind that is not a CapsuleKind adds nothing.
void spawnBonus(float x, float y, float width, float height, int kind);
// A frame lets every capsule fall, keeps them for its picture, then lets the
// paddle catch them: a capsule is still seen in the frame it is caught.
void updateBonuses();
void drawBonuses(const EntityTable<Bonus, MAX_BONUSES>& shown = bonuses);
// Catches what the first paddle covers, then drops what fell off the screen.
void catchBonuses();
void removeBonus(int index);
