/*
 * Reduces the state of a game to one 64-bit number, so two runs can be compared by value. Single
 * fields and table counts go through one Hasher in a fixed order, and changing that order or the
 * set of fields changes every result. The score totals, the sprites and the held mouse button are
 * not part of it.
 */
#include "game/state_hash.h"

#include <cstring>
#include <initializer_list>

#include "core/game_state.h"
#include "core/random.h"
#include "game/game.h"

namespace {
// FNV-1a, 64 bits: fed field by field, never whole records, so the padding
// between fields (whatever a copy left there) plays no part.
struct Hasher {
    uint64_t value = 0xcbf29ce484222325ull;
    void bytes(const void* data, size_t size) {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            // The xor comes before the multiply; the other way round would be FNV-1, with
            // different values.
            value ^= p[i];
            value *= 0x100000001b3ull;
        }
    }
    // Feeds the bytes as they lie in memory, so the result depends on the machine's byte order.
    void add(int v) { bytes(&v, sizeof v); }
    void add(uint32_t v) { bytes(&v, sizeof v); }
    void add(bool v) { add(v ? 1 : 0); }
    // The bits, so -0 and 0 differ as the game's sums may make them.
    void add(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        add(bits);
    }
};
}  // namespace

uint64_t gameStateHash() {
    Hasher h;
    const GameState& g = gameState;
    const Playfield& pf = game.playfield;
    for (bool v :
         {g.ballLaunched, g.menuVisible, g.scoresPanelOpen, g.creditsPanelOpen, g.levelComplete}) {
        h.add(v);
    }
    h.add(g.escTimer);
    for (int v : {g.cursorX, g.cursorY, g.savedCursorX, g.savedCursorY, g.bricksLeft, g.score,
                  g.extraLifeScore, g.gameBricks, g.lives, g.levelIndex, g.levelCount}) {
        h.add(v);
    }
    // Two games that look alike but differ here would draw different random numbers later, so the
    // hash tells them apart.
    h.add(randomState);
    // Each table's count goes in before its entries, so an entry cannot pass for part of the next
    // table.
    h.add(pf.balls.count);
    for (int i = 0; i < pf.balls.count; ++i) {
        const Ball& b = pf.balls[i];
        for (float v : {b.x, b.y, b.dirX, b.dirY, b.speed}) h.add(v);
        h.add(b.idleBounces);
    }
    h.add(pf.paddles.count);
    for (int i = 0; i < pf.paddles.count; ++i) {
        const Paddle& p = pf.paddles[i];
        for (float v : {p.x, p.y, p.width, p.height, p.lastX}) h.add(v);
    }
    h.add(pf.bricks.count);
    for (int i = 0; i < pf.bricks.count; ++i) {
        const Brick& b = pf.bricks[i];
        for (float v : {b.x, b.y, b.wobbleX, b.wobbleY, b.wobbleSpeedX, b.wobbleSpeedY}) h.add(v);
        h.add(b.hits);
        h.add(b.type);
    }
    h.add(pf.bonuses.count);
    for (int i = 0; i < pf.bonuses.count; ++i) {
        const Bonus& b = pf.bonuses[i];
        for (float v : {b.x, b.y, b.width, b.height}) h.add(v);
        h.add(b.kind);
    }
    h.add(pf.particles.count);
    for (int i = 0; i < pf.particles.count; ++i) {
        const Particle& p = pf.particles[i];
        for (float v : {p.x, p.y, p.vx, p.vy, p.age, p.lifetime}) h.add(v);
    }
    h.add(game.menuItems.count);
    // Only the hover flag is fed; an item's place, colours and label are left out.
    for (int i = 0; i < game.menuItems.count; ++i) h.add(game.menuItems[i].hovered);
    return h.value;
}
