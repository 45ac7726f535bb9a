#include "game/state_hash.h"

#include <cstring>
#include <initializer_list>

#include "core/game_state.h"
#include "core/random.h"
#include "game/menu.h"
#include "playfield/ball.h"
#include "playfield/bonuses.h"
#include "playfield/bricks.h"
#include "playfield/paddle.h"
#include "playfield/particles.h"

namespace {
// FNV-1a, 64 bits: fed field by field, never whole records, so the padding
// between fields (whatever a copy left there) plays no part.
struct Hasher {
    uint64_t value = 0xcbf29ce484222325ull;
    void bytes(const void* data, size_t size) {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            value ^= p[i];
            value *= 0x100000001b3ull;
        }
    }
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
    for (bool v :
         {g.ballLaunched, g.menuVisible, g.scoresPanelOpen, g.creditsPanelOpen, g.levelComplete}) {
        h.add(v);
    }
    h.add(g.escTimer);
    for (int v : {g.cursorX, g.cursorY, g.savedCursorX, g.savedCursorY, g.bricksLeft, g.score,
                  g.extraLifeScore, g.gameBricks, g.lives, g.levelIndex, g.levelCount}) {
        h.add(v);
    }
    h.add(randomState);
    h.add(balls.count);
    for (int i = 0; i < balls.count; ++i) {
        const Ball& b = balls[i];
        for (float v : {b.x, b.y, b.dirX, b.dirY, b.speed}) h.add(v);
        h.add(b.idleBounces);
    }
    h.add(paddles.count);
    for (int i = 0; i < paddles.count; ++i) {
        const Paddle& p = paddles[i];
        for (float v : {p.x, p.y, p.width, p.height, p.lastX}) h.add(v);
    }
    h.add(bricks.count);
    for (int i = 0; i < bricks.count; ++i) {
        const Brick& b = bricks[i];
        for (float v : {b.x, b.y, b.wobbleX, b.wobbleY, b.wobbleSpeedX, b.wobbleSpeedY}) h.add(v);
        h.add(b.hits);
        h.add(b.type);
    }
    h.add(bonuses.count);
    for (int i = 0; i < bonuses.count; ++i) {
        const Bonus& b = bonuses[i];
        for (float v : {b.x, b.y, b.width, b.height}) h.add(v);
        h.add(b.kind);
    }
    h.add(particles.count);
    for (int i = 0; i < particles.count; ++i) {
        const Particle& p = particles[i];
        for (float v : {p.x, p.y, p.vx, p.vy, p.age, p.lifetime}) h.add(v);
    }
    h.add(menuItems.count);
    for (int i = 0; i < menuItems.count; ++i) h.add(menuItems[i].hovered);
    return h.value;
}
