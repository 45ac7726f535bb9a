#pragma once
#include "playfield/entity_table.h"

struct Segment {
    float x1, y1, x2, y2;
};

constexpr int MAX_SEGMENTS = 1024;
using SegmentTable = EntityTable<Segment, MAX_SEGMENTS>;

// Returns false when the table is full.
bool addSegment(SegmentTable& segments, float x1, float y1, float x2, float y2);

struct HitPoint {
    float x, y;
};
// Intersection of segment A (a path) with segment B (a stored segment). The
// fixed coordinate of a horizontal or vertical segment is copied, not
// computed, so touching such a segment is an exact hit. `hit` is written only
// on a hit.
bool intersectSegments(float a1x, float a1y, float a2x, float a2y, float b1x, float b1y, float b2x,
                       float b2y, HitPoint* hit);
