#pragma once
struct Playfield;

struct BrickStrike {
    bool damaged;  // the brick takes damage and lost a hit
    bool broken;   // it had no hit left and is gone
};
// What a ball's hit on segment s does: the sound, and for a brick that takes
// damage a hit less and its next frame; a brick left with no hit is
// destroyed, with its explosion, sparks and maybe a bonus. What it did to
// the brick is for the game to score.
BrickStrike strikeSegment(Playfield& pf, int s);
