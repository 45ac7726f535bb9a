#pragma once
// The rules every playfield table must keep whatever a level file holds and
// however long the game runs. Shared by the level fuzzer, its regression test
// and the soak player; each check names the first rule it finds broken.

#include <cmath>
#include <cstdio>
#include <string>

#include "core/game_state.h"
#include "game/menu.h"
#include "playfield/ball.h"
#include "playfield/bonuses.h"
#include "playfield/bricks.h"
#include "playfield/kinds.h"
#include "playfield/paddle.h"
#include "playfield/particles.h"
#include "playfield/segments.h"
#include "playfield/sprites.h"

namespace playfield_checks {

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
inline std::string findBrickPlaceFault(int b) {
    using namespace playfield_checks;
    const Brick& brick = bricks[b];
    for (int edge = EdgeLeft; edge <= EdgeBottom; ++edge) {
        Segment want = brickEdge(brick, edge);
        const Segment& s = segments[brickSegment(b, edge)];
        if (s.x1 != want.x1 || s.y1 != want.y1 || s.x2 != want.x2 || s.y2 != want.y2) {
            return describe("brick %d edge %d is not segment %d", b, edge, brickSegment(b, edge));
        }
    }
    const Sprite& picture = sprites[brickSprite(b)];
    if (picture.x != brick.x || picture.y != brick.y) {
        return describe("brick %d is not where sprite %d is", b, brickSprite(b));
    }
    if (!isBrickType(brick.type)) return describe("brick %d has type %d", b, brick.type);
    if (picture.textureSlot != brickTypes[brick.type].picture) {
        return describe("brick %d of type %d shows texture slot %d", b, brick.type,
                        picture.textureSlot);
    }
    return "";
}

// "" when every table is sound; otherwise what is wrong, with the indices.
inline std::string findPlayfieldFault() {
    using namespace playfield_checks;
    if (!withinCapacity(sprites)) return describe("sprite count %d", sprites.count);
    if (!withinCapacity(segments)) return describe("segment count %d", segments.count);
    if (!withinCapacity(bricks)) return describe("brick count %d", bricks.count);
    if (!withinCapacity(balls)) return describe("ball count %d", balls.count);
    if (!withinCapacity(paddles)) return describe("paddle count %d", paddles.count);
    if (!withinCapacity(bonuses)) return describe("bonus count %d", bonuses.count);
    if (!withinCapacity(particles)) return describe("particle count %d", particles.count);
    if (!withinCapacity(menuItems)) return describe("menu item count %d", menuItems.count);

    int n = bricks.count;
    if (4 * n > segments.count) return describe("%d bricks but %d segments", n, segments.count);
    if (n > sprites.count) return describe("%d bricks but %d sprites", n, sprites.count);
    for (int b = 0; b < n; ++b) {
        const Brick& brick = bricks[b];
        std::string fault = findBrickPlaceFault(b);
        if (!fault.empty()) return fault;
        if (!finite(brick.x, brick.y) || !finite(brick.wobbleX, brick.wobbleY)) {
            return describe("brick %d has a position that is not finite", b);
        }
    }

    // A loaded level holds exactly one ball and one paddle, after the bricks.
    if (balls.count > 0 || paddles.count > 0) {
        if (balls.count != 1 || paddles.count != 1) {
            return describe("%d balls and %d paddles", balls.count, paddles.count);
        }
        if (segments.count != 4 * n + 4) {
            return describe("%d bricks but %d segments (bricks, paddle, three walls)", n,
                            segments.count);
        }
        if (paddles[0].segment != 4 * n) {
            return describe("paddle segment %d with %d bricks", paddles[0].segment, n);
        }
        if (balls[0].sprite != n)
            return describe("ball sprite %d with %d bricks", balls[0].sprite, n);
        if (paddles[0].sprite != n + 1) {
            return describe("paddle sprite %d with %d bricks", paddles[0].sprite, n);
        }
        if (sprites.count < n + 2) return describe("%d sprites for %d bricks", sprites.count, n);
    }

    for (int i = 0; i < balls.count; ++i) {
        const Ball& ball = balls[i];
        if (!finite(ball.x, ball.y) || !finite(ball.dirX, ball.dirY)) {
            return describe("ball %d has a position or direction that is not finite", i);
        }
        for (const RimPoint& p : ball.rim) {
            if (!finite(p.x, p.y)) return describe("ball %d has a rim point that is not finite", i);
        }
        if (!(ball.speed >= 0.5f && ball.speed <= 4.0f)) {
            return describe("ball %d has speed %g", i, ball.speed);
        }
        float length = std::sqrt(ball.dirX * ball.dirX + ball.dirY * ball.dirY);
        if (std::fabs(length - 0.01f) > 1e-6f) {
            return describe("ball %d has a direction of length %g", i, length);
        }
    }
    for (int i = 0; i < paddles.count; ++i) {
        if (!finite(paddles[i].x, paddles[i].y)) return describe("paddle %d is not finite", i);
    }
    for (int i = 0; i < sprites.count; ++i) {
        const Sprite& s = sprites[i];
        if (!finite(s.x, s.y) || !finite(s.offsetX, s.offsetY)) {
            return describe("sprite %d has a position that is not finite", i);
        }
    }
    for (int i = 0; i < segments.count; ++i) {
        const Segment& s = segments[i];
        if (!finite(s.x1, s.y1) || !finite(s.x2, s.y2)) {
            return describe("segment %d is not finite", i);
        }
    }
    for (int i = 0; i < bonuses.count; ++i) {
        if (!finite(bonuses[i].x, bonuses[i].y)) return describe("bonus %d is not finite", i);
    }
    for (int i = 0; i < particles.count; ++i) {
        const Particle& p = particles[i];
        if (!finite(p.x, p.y) || !finite(p.vx, p.vy) || !std::isfinite(p.alpha)) {
            return describe("particle %d is not finite", i);
        }
    }
    return "";
}

// Valid once the frame driver has counted the bricks of the current tables.
inline std::string findBricksLeftFault() {
    int breakable = 0;
    for (int b = 0; b < bricks.count; ++b)
        breakable += bricks[b].type == BrickPlain || bricks[b].type == BrickTough;
    if (gameState.bricksLeft != breakable) {
        return playfield_checks::describe("bricksLeft %d but %d breakable bricks",
                                          gameState.bricksLeft, breakable);
    }
    return "";
}
