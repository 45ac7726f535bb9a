/*
 * Checks that the tables of a Playfield agree with each other and describes the first disagreement
 * in text. findPlayfieldFault bounds the counts first, then ties each brick to its segments and
 * sprite through findBrickPlaceFault, then checks the places of ball and paddle, and last looks at
 * the numbers in each entry. The order matters, because later steps index by what earlier ones
 * have proved. findBricksLeftFault stands apart: it compares the table with the global gameState.
 */
#pragma once
// The rules every playfield table must keep whatever a level file holds and
// however long the game runs. Shared by the level fuzzer, its regression test
// and the soak player; each check names the first rule it finds broken.

#include <cmath>
#include <cstdio>
#include <string>

#include "core/game_state.h"
#include "game/menu_item.h"
#include "playfield/ball.h"
#include "playfield/bonuses.h"
#include "playfield/bricks.h"
#include "playfield/kinds.h"
#include "playfield/paddle.h"
#include "playfield/playfield.h"

namespace playfield_checks {

// The values go through C varargs, so each must match its conversion in the format; a float
// arrives as a double, which %g expects. Text beyond 199 characters is cut off.
template <typename... Values>
std::string describe(const char* format, Values... values) {
    char text[200];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

template <typename Table>
bool withinCapacity(const Table& table) {
    return table.count >= 0 && table.count <= table.capacity;
}

inline bool finite(float a, float b) {
    return std::isfinite(a) && std::isfinite(b);
}

}  // namespace playfield_checks

// "" when brick b's four edges are segments 4b .. 4b + 3 and its picture is
// sprite b; otherwise which of them is not.
inline std::string findBrickPlaceFault(const Playfield& pf, int b) {
    using namespace playfield_checks;
    const Brick& brick = pf.bricks[b];
    for (int edge = EdgeLeft; edge <= EdgeBottom; ++edge) {
        Segment want = brickEdge(brick, edge);
        const Segment& s = pf.segments[brickSegment(b, edge)];
        // Exact comparison on purpose: the stored segment has to hold the very floats brickEdge
        // gives for the brick, so a brick moved without its edges shows up here.
        if (s.x1 != want.x1 || s.y1 != want.y1 || s.x2 != want.x2 || s.y2 != want.y2) {
            return describe("brick %d edge %d is not segment %d", b, edge, brickSegment(b, edge));
        }
    }
    const Sprite& picture = pf.sprites[brickSprite(b)];
    // NaN differs even from itself, so a brick at a NaN position is reported at the latest here,
    // not by the caller's finite test. An infinite position held by both gets past this line and
    // is left to that test.
    if (picture.x != brick.x || picture.y != brick.y) {
        return describe("brick %d is not where sprite %d is", b, brickSprite(b));
    }
    // Has to come before the next test, which uses the type as an index into brickTypes.
    if (!isBrickType(brick.type)) return describe("brick %d has type %d", b, brick.type);
    if (picture.textureSlot != brickTypes[brick.type].picture) {
        return describe("brick %d of type %d shows texture slot %d", b, brick.type,
                        picture.textureSlot);
    }
    return "";
}

// "" when every table is sound; otherwise what is wrong, with the indices.
inline std::string findPlayfieldFault(const Playfield& pf,
                                      const MenuItemTable* menuItems = nullptr) {
    using namespace playfield_checks;
    // The counts come first because every loop below runs up to one of them. A full table, count
    // equal to capacity, is sound.
    if (!withinCapacity(pf.sprites)) return describe("sprite count %d", pf.sprites.count);
    if (!withinCapacity(pf.segments)) return describe("segment count %d", pf.segments.count);
    if (!withinCapacity(pf.bricks)) return describe("brick count %d", pf.bricks.count);
    if (!withinCapacity(pf.balls)) return describe("ball count %d", pf.balls.count);
    if (!withinCapacity(pf.paddles)) return describe("paddle count %d", pf.paddles.count);
    if (!withinCapacity(pf.bonuses)) return describe("bonus count %d", pf.bonuses.count);
    if (!withinCapacity(pf.particles)) return describe("particle count %d", pf.particles.count);
    // The menu items are not part of the Playfield, so a caller that has none to check leaves the
    // pointer null.
    if (menuItems && !withinCapacity(*menuItems))
        return describe("menu item count %d", menuItems->count);

    int n = pf.bricks.count;
    // findBrickPlaceFault reads segments up to 4n - 1 and sprites up to n - 1 without looking at
    // their counts, so both tables must be long enough before the loop. Three bricks need 12
    // segments and 3 sprites.
    if (4 * n > pf.segments.count)
        return describe("%d bricks but %d segments", n, pf.segments.count);
    if (n > pf.sprites.count) return describe("%d bricks but %d sprites", n, pf.sprites.count);
    for (int b = 0; b < n; ++b) {
        const Brick& brick = pf.bricks[b];
        std::string fault = findBrickPlaceFault(pf, b);
        if (!fault.empty()) return fault;
        if (!finite(brick.x, brick.y) || !finite(brick.wobbleX, brick.wobbleY)) {
            return describe("brick %d has a position that is not finite", b);
        }
    }

    // A loaded level holds exactly one ball and one paddle, after the bricks.
    if (pf.balls.count > 0 || pf.paddles.count > 0) {
        // With neither a ball nor a paddle this block is skipped, so an empty playfield passes.
        if (pf.balls.count != 1 || pf.paddles.count != 1) {
            return describe("%d balls and %d paddles", pf.balls.count, pf.paddles.count);
        }
        // With 10 bricks, segments 0 to 39 are brick edges, 40 is the paddle and 41 to 43 are the
        // walls: 44 in all. The ball is sprite 10 and the paddle sprite 11. Code that changes the
        // number of bricks must therefore move these indices along with it.
        if (pf.segments.count != 4 * n + 4) {
            return describe("%d bricks but %d segments (bricks, paddle, three walls)", n,
                            pf.segments.count);
        }
        if (pf.paddles[0].segment != 4 * n) {
            return describe("paddle segment %d with %d bricks", pf.paddles[0].segment, n);
        }
        if (pf.balls[0].sprite != n)
            return describe("ball sprite %d with %d bricks", pf.balls[0].sprite, n);
        if (pf.paddles[0].sprite != n + 1) {
            return describe("paddle sprite %d with %d bricks", pf.paddles[0].sprite, n);
        }
        // A lower bound only: sprites after the paddle's are allowed.
        if (pf.sprites.count < n + 2)
            return describe("%d sprites for %d bricks", pf.sprites.count, n);
    }

    for (int i = 0; i < pf.balls.count; ++i) {
        const Ball& ball = pf.balls[i];
        if (!finite(ball.x, ball.y) || !finite(ball.dirX, ball.dirY)) {
            return describe("ball %d has a position or direction that is not finite", i);
        }
        for (const RimPoint& p : ball.rim) {
            if (!finite(p.x, p.y)) return describe("ball %d has a rim point that is not finite", i);
        }
        // Written as a negated range so that a NaN speed, which fails both comparisons, is
        // reported too.
        if (!(ball.speed >= 0.5f && ball.speed <= 4.0f)) {
            return describe("ball %d has speed %g", i, ball.speed);
        }
        // The direction has a fixed length of 0.01, for example (0.006, 0.008), and the tolerance
        // leaves room for float rounding. The finite test above must come first: a NaN length
        // would make the comparison below false and slip through.
        float length = std::sqrt(ball.dirX * ball.dirX + ball.dirY * ball.dirY);
        if (std::fabs(length - 0.01f) > 1e-6f) {
            return describe("ball %d has a direction of length %g", i, length);
        }
    }
    for (int i = 0; i < pf.paddles.count; ++i) {
        if (!finite(pf.paddles[i].x, pf.paddles[i].y))
            return describe("paddle %d is not finite", i);
    }
    for (int i = 0; i < pf.sprites.count; ++i) {
        const Sprite& s = pf.sprites[i];
        if (!finite(s.x, s.y) || !finite(s.offsetX, s.offsetY)) {
            return describe("sprite %d has a position that is not finite", i);
        }
    }
    // The walls and the paddle's segment have had no test of their coordinates until this loop.
    for (int i = 0; i < pf.segments.count; ++i) {
        const Segment& s = pf.segments[i];
        if (!finite(s.x1, s.y1) || !finite(s.x2, s.y2)) {
            return describe("segment %d is not finite", i);
        }
    }
    for (int i = 0; i < pf.bonuses.count; ++i) {
        if (!finite(pf.bonuses[i].x, pf.bonuses[i].y)) return describe("bonus %d is not finite", i);
    }
    for (int i = 0; i < pf.particles.count; ++i) {
        const Particle& p = pf.particles[i];
        if (!finite(p.x, p.y) || !finite(p.vx, p.vy) || !std::isfinite(p.alpha)) {
            return describe("particle %d is not finite", i);
        }
    }
    return "";
}

// Valid once the frame driver has counted the bricks of the current tables.
inline std::string findBricksLeftFault(const Playfield& pf) {
    // Each comparison adds 1 or 0, so a tough brick counts once, like a plain one, and bricks of
    // other types are left out.
    int breakable = 0;
    for (int b = 0; b < pf.bricks.count; ++b)
        breakable += pf.bricks[b].type == BrickPlain || pf.bricks[b].type == BrickTough;
    if (gameState.bricksLeft != breakable) {
        return playfield_checks::describe("bricksLeft %d but %d breakable bricks",
                                          gameState.bricksLeft, breakable);
    }
    return "";
}
