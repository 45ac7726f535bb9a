#pragma once
// The playfield's tables as one whole. They refer to one another by index: a
// level is loaded into empty tables with the bricks first (loadLevel, in
// level.h), so brick b owns segments 4b .. 4b + 3 and sprite b, and the
// ball's and paddle's sprites and segments and the walls come after every
// brick's. Only the operations here change more than one table's indices.
//
// The game owns one; every step of the playfield is handed it.

#include "playfield/ball_record.h"
#include "playfield/bonuses.h"
#include "playfield/brick_record.h"
#include "playfield/paddle_record.h"
#include "playfield/particles.h"
#include "playfield/segments.h"
#include "playfield/sprites.h"
#include "playfield/steering.h"

struct Playfield {
    SpriteTable sprites;
    SegmentTable segments;
    BrickTable bricks;
    PaddleTable paddles;
    BallTable balls;
    BonusTable bonuses;
    ParticleTable particles;
    // Outlives the levels: how the keys steer carries over to the next one.
    Steering steering;
};

// Empties the seven tables, zeroing their records; the steering stays.
void clearPlayfield(Playfield& pf);
// Removes brick index with its sprite and its four segments, and lowers the
// indices that the ball and the paddle hold past them.
void removeBrick(Playfield& pf, int index);
