#include "sweep_reference.h"

namespace {
struct Hit {
    int segment;
    float x, y;
    float distance;
};

// A path meets each segment at most once, so one place per segment is enough
// however long the frame was.
Hit hitLists[RIM_POINTS][MAX_SEGMENTS];
int hitCounts[RIM_POINTS];
}  // namespace

bool sweepBallReference(const SegmentTable& segments, const Ball& ball, float dx, float dy,
                        BallHit* answer) {
    for (int k = 0; k < RIM_POINTS; ++k) {
        hitCounts[k] = 0;
        float rx = ball.rim[k].x;
        float ry = ball.rim[k].y;
        for (int j = 0; j < segments.count; ++j) {
            const Segment& s = segments[j];
            HitPoint p;
            if (!intersectSegments(rx, ry, rx + dx, ry + dy, s.x1, s.y1, s.x2, s.y2, &p)) continue;
            hitLists[k][hitCounts[k]++] = Hit{j, p.x, p.y, hitDistance(rx, ry, p)};
        }
    }
    // Chosen by number, not by distance: the last rim point with a hit decides.
    for (int k = RIM_POINTS - 1; k >= 0; --k) {
        if (hitCounts[k] == 0) continue;
        const Hit* nearest = &hitLists[k][0];
        for (int h = 1; h < hitCounts[k]; ++h) {
            if (hitLists[k][h].distance < nearest->distance) nearest = &hitLists[k][h];
        }
        *answer = BallHit{k, nearest->segment, nearest->x, nearest->y};
        return true;
    }
    return false;
}
