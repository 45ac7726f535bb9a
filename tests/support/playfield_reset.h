#pragma once
// Empty playfield tables and a fresh game state for every playfield test, and
// the check that a brick's edges and picture sit where its index says.

#include <gtest/gtest.h>

#include "core/game_state.h"
#include "core/random.h"
#include "game/flow.h"
#include "playfield/ball.h"
#include "playfield/bonuses.h"
#include "playfield/bricks.h"
#include "playfield/kinds.h"
#include "playfield/level.h"
#include "playfield/paddle.h"
#include "playfield/particles.h"
#include "playfield/playfield.h"
#include "playfield/segments.h"
#include "playfield/sprites.h"
#include "recorder.h"

inline void resetPlayfield() {
    clearPlayfield();
    gameState = GameState{};
    gameState.screenWidth = 800;
    gameState.screenHeight = 600;
    gameState.lives = 3;
    seedRandom(1);
    resetServiceRecord();
}

// Brick b's four edges are segments 4b .. 4b + 3 and its picture is sprite b.
inline void expectBrickInItsPlaces(int b) {
    SCOPED_TRACE(testing::Message() << "brick " << b);
    const Brick& brick = bricks[b];
    for (int edge = EdgeLeft; edge <= EdgeBottom; ++edge) {
        Segment want = brickEdge(brick, edge);
        const Segment& s = segments[brickSegment(b, edge)];
        EXPECT_TRUE(s.x1 == want.x1 && s.y1 == want.y1 && s.x2 == want.x2 && s.y2 == want.y2)
            << "edge " << edge;
    }
    const Sprite& picture = sprites[brickSprite(b)];
    EXPECT_EQ(picture.x, brick.x);
    EXPECT_EQ(picture.y, brick.y);
    EXPECT_EQ(picture.textureSlot, brickTypes[brick.type].picture);
}
