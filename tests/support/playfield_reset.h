#pragma once
// A fresh game state for every playfield test, which plays on a Playfield of
// its own (empty as it is made).

#include "core/game_state.h"
#include "core/random.h"
#include "game/flow.h"
#include "game/game.h"
#include "game/rules.h"
#include "playfield/ball.h"
#include "playfield/bonuses.h"
#include "playfield/bricks.h"
#include "playfield/level.h"
#include "playfield/paddle.h"
#include "playfield/particles.h"
#include "playfield/playfield.h"
#include "playfield/segments.h"
#include "playfield/sprites.h"
#include "recorder.h"

inline void resetGameState() {
    gameState = GameState{};
    gameState.screenWidth = 800;
    gameState.screenHeight = 600;
    gameState.lives = 3;
    seedRandom(1);
    resetServiceRecord();
}

// Back to an empty playfield and a fresh game state within one test.
inline void resetPlayfield(Playfield& pf) {
    clearPlayfield(pf);
    resetGameState();
}
