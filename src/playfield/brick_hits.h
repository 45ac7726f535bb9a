#pragma once
struct Playfield;

// What a ball's hit on segment s does: the sound, and for a brick that takes
// damage a hit less, its next frame and a point; a brick left with no hit is
// destroyed, with its explosion, sparks and maybe a capsule. True when the hit
// did damage.
bool strikeSegment(Playfield& pf, int s);
