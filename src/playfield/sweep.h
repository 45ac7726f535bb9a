#pragma once
// The ball's rim swept along one step against every collision segment: which
// segment it meets first, and how far it can go before it touches one.

#include "playfield/segments.h"

constexpr int RIM_POINTS = 8;

struct RimPoint {
    float x, y;
};

// A hit of rim point rimPoint's path on a segment.
struct BallHit {
    int rimPoint;
    int segment;
    float x, y;
};

// The bounds of the range test in intersectSegments, computed the same way.
struct Box {
    float loX, hiX, loY, hiY;
};

// The eight rim paths of one step, and the segments whose box meets the box
// around all of them (in table order): no other segment can be hit.
struct Sweep {
    const SegmentTable* segments;  // the table the candidates index
    float startX[RIM_POINTS], startY[RIM_POINTS], endX[RIM_POINTS], endY[RIM_POINTS];
    Box paths[RIM_POINTS];
    int candidates[MAX_SEGMENTS];
    int candidateCount;
};

void prepareSweep(const SegmentTable& segments, const RimPoint rim[RIM_POINTS], float dx, float dy,
                  Sweep* sweep);
// The hit the ball answers: the nearest hit of the highest-numbered rim point
// that hit anything (among equal distances the lowest segment index). False
// when no rim point hits.
bool answerOf(const Sweep& sweep, BallHit* answer);
// The share of the step (dx, dy) that the rim can travel before any rim point
// meets a segment, less a small gap: 0 when one already touches.
float freeShareOfStep(const Sweep& sweep, float dx, float dy);
// How far the hit lies from where the rim point's path starts.
float hitDistance(float rx, float ry, const HitPoint& p);
