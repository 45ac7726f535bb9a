/*
 * Keeps the falling bonuses in a table passed in by the caller: spawnBonus fills a record,
 * updateBonuses lowers it and drawBonuses shows it centred on its position.
 */
#include "playfield/bonuses.h"

#include "assets/textures.h"
#include "core/game_state.h"
#include "playfield/kinds.h"
#include "render/quad.h"

namespace {
void drawBonus(const Bonus& b) {
    bindTextureSlotForQuad(b.textureSlot, 1.0f, b.width, b.height);
    float left = b.x - b.width / 2.0f;
    float right = b.x + b.width / 2.0f;
    float bottom = b.y - b.height / 2.0f;
    float top = b.y + b.height / 2.0f;
    drawTexturedQuad(left, bottom, right, top);
}
}  // namespace

void spawnBonus(BonusTable& bonuses, float x, float y, float width, float height, int kind) {
    // Checked before anything is added, because kind indexes bonusKinds below.
    if (!isBonusKind(kind)) return;
    Bonus* b = bonuses.add();
    if (!b) return;
    b->x = x;
    b->y = y;
    b->width = width;
    b->height = height;
    b->kind = kind;
    b->textureSlot = bonusKinds[kind].picture;
}

void removeBonus(BonusTable& bonuses, int index) {
    bonuses.removeAt(index);
}

void updateBonuses(BonusTable& bonuses) {
    // A dt of 0.02 lowers a bonus by 0.01. Nothing is removed here, however low it falls.
    for (int i = 0; i < bonuses.count; ++i) bonuses[i].y -= gameState.dt * 0.5f;
}

void drawBonuses(const BonusTable& shown) {
    for (int i = 0; i < shown.count; ++i) drawBonus(shown[i]);
}
