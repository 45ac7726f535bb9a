#include "playfield/playfield.h"

#include "playfield/ball_record.h"
#include "playfield/bonuses.h"
#include "playfield/bricks.h"
#include "playfield/paddle.h"
#include "playfield/particles.h"
#include "playfield/segments.h"
#include "playfield/sprites.h"

EntityTable<Sprite, MAX_SPRITES> sprites;
EntityTable<Segment, MAX_SEGMENTS> segments;
EntityTable<Brick, MAX_BRICKS> bricks;
EntityTable<Paddle, MAX_PADDLES> paddles;
EntityTable<Ball, MAX_BALLS> balls;
EntityTable<Bonus, MAX_BONUSES> bonuses;
EntityTable<Particle, MAX_PARTICLES> particles;

void clearPlayfield() {
    balls.clear();
    paddles.clear();
    bonuses.clear();
    bricks.clear();
    sprites.clear();
    segments.clear();
    particles.clear();
}

void removeBrick(int index) {
    if (index < 0 || index >= bricks.count) return;
    // The bricks after it move down with their sprites and segments, so they
    // keep owning the places their index gives them.
    removeSprite(brickSprite(index));
    bricks.removeAt(index);
    segments.removeRange(brickSegment(index, 0), 4);
    if (paddles.count > 0) paddles[0].segment -= 4;
    for (int i = 0; i < balls.count; ++i) balls[i].sprite -= 1;
    for (int i = 0; i < paddles.count; ++i) paddles[i].sprite -= 1;
}
