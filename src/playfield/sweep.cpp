#include "playfield/sweep.h"

#include <algorithm>
#include <cmath>

namespace {
// How far short of its first contact a bouncing ball stops.
constexpr float CONTACT_GAP = 0.001f;

Box boxOf(float x1, float y1, float x2, float y2) {
    return Box{std::min(x1, x2), std::max(x1, x2), std::min(y1, y2), std::max(y1, y2)};
}

// A hit (X, Y) satisfies lo <= X <= hi for both boxes, so it needs each lo to be
// at most the other's hi. NaN bounds fail here as they fail the range test.
bool boxesMeet(const Box& a, const Box& b) {
    return (a.loX <= b.hiX) & (b.loX <= a.hiX) & (a.loY <= b.hiY) & (b.loY <= a.hiY);
}

// The nearest hit of rim point k's path and its distance; false when the path
// meets nothing.
bool nearestHitOfRimPoint(const Sweep& sweep, int k, BallHit* hit, float* distance) {
    float rx = sweep.startX[k];
    float ry = sweep.startY[k];
    bool found = false;
    for (int c = 0; c < sweep.candidateCount; ++c) {
        int j = sweep.candidates[c];
        const Segment& s = (*sweep.segments)[j];
        if (!boxesMeet(sweep.paths[k], boxOf(s.x1, s.y1, s.x2, s.y2))) continue;
        HitPoint p;
        if (!intersectSegments(rx, ry, sweep.endX[k], sweep.endY[k], s.x1, s.y1, s.x2, s.y2, &p)) {
            continue;
        }
        float d = hitDistance(rx, ry, p);
        // Strictly nearer only: among equal distances the lowest index stays.
        if (!found || d < *distance) {
            found = true;
            *hit = BallHit{k, j, p.x, p.y};
            *distance = d;
        }
    }
    return found;
}
}  // namespace

float hitDistance(float rx, float ry, const HitPoint& p) {
    float ex = p.x - rx;
    float ey = p.y - ry;
    return std::sqrt(ex * ex + ey * ey);
}

void prepareSweep(const SegmentTable& segments, const RimPoint rim[RIM_POINTS], float dx, float dy,
                  Sweep* sweep) {
    sweep->segments = &segments;
    // Starts empty; a NaN bound never widens it, and such a path hits nothing.
    Box all{INFINITY, -INFINITY, INFINITY, -INFINITY};
    for (int k = 0; k < RIM_POINTS; ++k) {
        sweep->startX[k] = rim[k].x;
        sweep->startY[k] = rim[k].y;
        sweep->endX[k] = rim[k].x + dx;
        sweep->endY[k] = rim[k].y + dy;
        const Box& path = sweep->paths[k] =
            boxOf(sweep->startX[k], sweep->startY[k], sweep->endX[k], sweep->endY[k]);
        if (path.loX < all.loX) all.loX = path.loX;
        if (path.hiX > all.hiX) all.hiX = path.hiX;
        if (path.loY < all.loY) all.loY = path.loY;
        if (path.hiY > all.hiY) all.hiY = path.hiY;
    }
    sweep->candidateCount = 0;
    for (int j = 0; j < segments.count; ++j) {
        const Segment& s = segments[j];
        sweep->candidates[sweep->candidateCount] = j;
        sweep->candidateCount += boxesMeet(all, boxOf(s.x1, s.y1, s.x2, s.y2));
    }
}

// Only the highest-numbered rim point with a hit matters, so the lower ones
// are swept only while the higher ones found nothing.
bool answerOf(const Sweep& sweep, BallHit* answer) {
    float distance;
    for (int k = RIM_POINTS - 1; k >= 0; --k) {
        if (nearestHitOfRimPoint(sweep, k, answer, &distance)) return true;
    }
    return false;
}

float freeShareOfStep(const Sweep& sweep, float dx, float dy) {
    float length = std::sqrt(dx * dx + dy * dy);
    if (!(length > CONTACT_GAP)) return 0.0f;
    float nearest = length;
    for (int k = 0; k < RIM_POINTS; ++k) {
        BallHit hit;
        float distance;
        if (nearestHitOfRimPoint(sweep, k, &hit, &distance)) nearest = std::min(nearest, distance);
    }
    return std::max(0.0f, nearest - CONTACT_GAP) / length;
}
