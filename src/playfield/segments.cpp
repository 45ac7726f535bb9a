#include "playfield/segments.h"

#include <algorithm>

bool addSegment(SegmentTable& segments, float x1, float y1, float x2, float y2) {
    Segment* s = segments.add();
    if (!s) return false;
    *s = Segment{x1, y1, x2, y2};
    return true;
}

namespace {
bool within(float v, float a, float b) {
    return std::min(a, b) <= v && v <= std::max(a, b);
}

// Where a sloped path crosses an axis-aligned line, found by moving along the
// path itself and kept inside it. The slope form y = m * x - k cancels badly
// for a steep path (and x = (y + k) / m for a flat one): the crossing landed
// just outside the path's own tiny range and the ball slipped through the edge.
float alongPath(float from, float to, float fromOther, float toOther, float lineOther) {
    float along = from + (lineOther - fromOther) / (toOther - fromOther) * (to - from);
    return std::clamp(along, std::min(from, to), std::max(from, to));
}
}  // namespace

bool intersectSegments(float a1x, float a1y, float a2x, float a2y, float b1x, float b1y, float b2x,
                       float b2y, HitPoint* hit) {
    float dxA = a2x - a1x;
    float dyA = a2y - a1y;
    float dxB = b2x - b1x;
    float dyB = b2y - b1y;
    bool aVertical = dxA == 0.0f;
    bool aHorizontal = dyA == 0.0f;
    bool bVertical = dxB == 0.0f;
    bool bHorizontal = dyB == 0.0f;

    // Lines as y = m * x - k.
    float mA = 0.0f, kA = 0.0f, mB = 0.0f, kB = 0.0f;
    if (!aVertical) {
        mA = dyA / dxA;
        kA = mA * a1x - a1y;
    }
    if (!bVertical) {
        mB = dyB / dxB;
        kB = mB * b1x - b1y;
    }

    float x;
    if (bVertical) {
        x = b1x;
    } else if (aVertical) {
        x = a1x;
    } else if (mA == mB) {
        return false;
    } else if (bHorizontal) {
        x = alongPath(a1x, a2x, a1y, a2y, b1y);
    } else {
        x = (kB - kA) / (mB - mA);
    }

    float y;
    if (bHorizontal) {
        y = b1y;
    } else if (aHorizontal) {
        y = a1y;
    } else if (!aVertical) {
        y = bVertical ? alongPath(a1y, a2y, a1x, a2x, x) : mA * x - kA;
    } else {
        return false;
    }

    if (!within(x, b1x, b2x) || !within(x, a1x, a2x) || !within(y, a1y, a2y) ||
        !within(y, b1y, b2y)) {
        return false;
    }
    hit->x = x;
    hit->y = y;
    return true;
}
