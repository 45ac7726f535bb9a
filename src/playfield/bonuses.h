#pragma once
#include "playfield/entity_table.h"

struct Bonus {
    float x, y;
    float width, height;
    int textureSlot;
    int kind;  // a BonusKind
};

constexpr int MAX_BONUSES = 32;
using BonusTable = EntityTable<Bonus, MAX_BONUSES>;

// A kind that is not a BonusKind adds nothing.
void spawnBonus(BonusTable& bonuses, float x, float y, float width, float height, int kind);
// A frame lets every bonus fall, keeps them for its picture, then lets the
// paddle catch them (catchBonuses, paddle.h): a bonus is still seen in the
// frame it is caught.
void updateBonuses(BonusTable& bonuses);
void drawBonuses(const BonusTable& shown);
void removeBonus(BonusTable& bonuses, int index);
