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
void updateBonuses();
void removeBonus(int index);
