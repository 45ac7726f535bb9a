#include "playfield/playfield.h"

void clearPlayfield(Playfield& pf) {
    pf.balls.clear();
    pf.paddles.clear();
    pf.bonuses.clear();
    pf.bricks.clear();
    pf.sprites.clear();
    pf.segments.clear();
    pf.particles.clear();
}

void removeBrick(Playfield& pf, int index) {
    if (index < 0 || index >= pf.bricks.count) return;
    // The bricks after it move down with their sprites and segments, so they
    // keep owning the places their index gives them.
    removeSprite(pf.sprites, brickSprite(index));
    pf.bricks.removeAt(index);
    pf.segments.removeRange(brickSegment(index, 0), 4);
    if (pf.paddles.count > 0) pf.paddles[0].segment -= 4;
    for (int i = 0; i < pf.balls.count; ++i) pf.balls[i].sprite -= 1;
    for (int i = 0; i < pf.paddles.count; ++i) pf.paddles[i].sprite -= 1;
}
