/*
 * Exercises intersectSegments and addSegment from the playfield code. A table of cases feeds one
 * parameterised test, which tries each pair of segments with the ends of either one swapped. Two
 * further tests are stricter: one demands a bit-exact coordinate on axis-parallel segments, the
 * other counts misses over thousands of very narrow crossings. The last test fills a playfield's
 * segment table to its limit.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "playfield_reset.h"

namespace {
// Both arrays hold x1, y1, x2, y2. The expected x and y are compared when hits is true; rows that
// miss leave them at 0.
struct IntersectCase {
    const char* name;
    float a[4];  // path
    float b[4];  // stored segment
    bool hits;
    float x, y;
};

// The sloped path falls from y 0.5 to -0.5 and meets y 0 halfway, so x is 0.5 + 0.1 / 2 = 0.55.
// Ending at 0.85 hits and at 0.84 misses, which pins the path's end as inclusive. Parallel
// segments miss even where they overlap, yet a path of zero length hits when it lies on an
// axis-parallel segment.
const IntersectCase intersectCases[] = {
    {"verticalPathAcrossHorizontal", {0.5f, 0.5f, 0.5f, -0.5f}, {0, 0, 1, 0}, true, 0.5f, 0},
    {"horizontalPathAcrossVertical", {0, 0.5f, 1, 0.5f}, {0.5f, 1, 0.5f, 0}, true, 0.5f, 0.5f},
    {"slopedPathAcrossHorizontal", {0.5f, 0.5f, 0.6f, -0.5f}, {0, 0, 1, 0}, true, 0.55f, 0},
    {"twoDiagonals", {0, 0, 1, 1}, {1, 0, 0, 1}, true, 0.5f, 0.5f},
    {"touchingAtAnEndPoint", {0, 0, 1, 0}, {1, 0, 1, 1}, true, 1, 0},
    {"pathEndingOnTheSegment", {0.3f, 0.2f, 0.3f, 0.85f}, {1, 0.85f, -1, 0.85f}, true, 0.3f, 0.85f},
    {"pathStoppingShort", {0.3f, 0.2f, 0.3f, 0.84f}, {1, 0.85f, -1, 0.85f}, false, 0, 0},
    {"passingBesideTheEnd", {1.1f, 0.5f, 1.1f, -0.5f}, {0, 0, 1, 0}, false, 0, 0},
    {"overlappingHorizontals", {0, 0, 1, 0}, {0.5f, 0, 2, 0}, false, 0, 0},
    {"separateHorizontals", {0, 0, 1, 0}, {0, 0.5f, 1, 0.5f}, false, 0, 0},
    {"overlappingVerticals", {0, 0, 0, 1}, {0, 0.5f, 0, 2}, false, 0, 0},
    {"separateVerticals", {0, 0, 0, 1}, {0.5f, 0, 0.5f, 1}, false, 0, 0},
    {"parallelDiagonals", {0, 0, 1, 1}, {0, 0.5f, 1, 1.5f}, false, 0, 0},
    {"collinearDiagonals", {0, 0, 1, 1}, {0.5f, 0.5f, 2, 2}, false, 0, 0},
    {"pointOnHorizontal", {0.25f, 0.5f, 0.25f, 0.5f}, {0, 0.5f, 1, 0.5f}, true, 0.25f, 0.5f},
    {"pointOffHorizontal", {0.25f, 0.51f, 0.25f, 0.51f}, {0, 0.5f, 1, 0.5f}, false, 0, 0},
    {"pointOnVertical", {-1, 0.3f, -1, 0.3f}, {-1, -1, -1, 1}, true, -1, 0.3f},
    {"pointBesideVertical", {-0.99f, 0.3f, -0.99f, 0.3f}, {-1, -1, -1, 1}, false, 0, 0},
    // against a sloped segment a point only has to lie inside its box
    {"pointInsideSlopedBox", {0.2f, 0.7f, 0.2f, 0.7f}, {0, 0, 1, 1}, true, 0.2f, 0.7f},
    {"pointOutsideSlopedBox", {0.2f, 1.2f, 0.2f, 1.2f}, {0, 0, 1, 1}, false, 0, 0},
};

class IntersectTest : public ::testing::TestWithParam<IntersectCase> {};

TEST_P(IntersectTest, HitsWhereExpectedWhicheverWayTheEndsRun) {
    const IntersectCase& c = GetParam();
    for (int swapA = 0; swapA < 2; ++swapA) {
        for (int swapB = 0; swapB < 2; ++swapB) {
            float a[4] = {c.a[0], c.a[1], c.a[2], c.a[3]};
            float b[4] = {c.b[0], c.b[1], c.b[2], c.b[3]};
            // Reads from the case, not from the copy being overwritten, so no temporary is needed.
            if (swapA) a[0] = c.a[2], a[1] = c.a[3], a[2] = c.a[0], a[3] = c.a[1];
            if (swapB) b[0] = c.b[2], b[1] = c.b[3], b[2] = c.b[0], b[3] = c.b[1];
            // No coordinate in the table is -7, so finding it afterwards proves that a miss left
            // the output untouched.
            HitPoint hit{-7, -7};
            bool result = intersectSegments(a[0], a[1], a[2], a[3], b[0], b[1], b[2], b[3], &hit);
            SCOPED_TRACE(testing::Message() << "swapA " << swapA << " swapB " << swapB);
            // A wrong answer ends this case here, since the point checks below depend on which
            // answer was expected.
            ASSERT_EQ(result, c.hits);
            if (c.hits) {
                EXPECT_NEAR(hit.x, c.x, 1e-6f);
                EXPECT_NEAR(hit.y, c.y, 1e-6f);
            } else {
                EXPECT_EQ(hit.x, -7);
                EXPECT_EQ(hit.y, -7);
            }
        }
    }
}

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, IntersectTest, ::testing::ValuesIn(intersectCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IntersectExactness, FixedCoordinateOfAnAxisSegmentIsCopied) {
    // The ball's paths touch walls and edges exactly; a computed y would be off.
    HitPoint hit{};
    // The path crosses y 0.85 three quarters of the way up from 0.7 to 0.9. EXPECT_EQ allows no
    // rounding, unlike the tolerance used for the table.
    ASSERT_TRUE(intersectSegments(0.1f, 0.7f, 0.37f, 0.9f, 1, 0.85f, -1, 0.85f, &hit));
    EXPECT_EQ(hit.y, 0.85f);
    ASSERT_TRUE(intersectSegments(0.9f, 0.1f, 1.2f, 0.33f, 1, 1, 1, -1, &hit));
    EXPECT_EQ(hit.x, 1.0f);
}

// A steep path that crosses a horizontal edge (the ball launched almost straight
// up into a brick's bottom) and a flat one that crosses a vertical edge must
// always hit, however narrow the path's own range across the edge.
TEST(IntersectExactness, SteepAndFlatPathsNeverSlipThroughAnEdge) {
    int misses = 0, tries = 0;
    // 1.57 is just short of a quarter turn, so dirX is only about 0.000008. At dt 0.001 the path
    // is about 0.0000004 wide, a handful of float steps when x is near 0.9.
    const float dirX = 0.01f * std::cos(1.57f), dirY = 0.01f * std::sin(1.57f);
    for (float dt : {0.001f, 0.004f, 0.0167f}) {
        for (int i = 0; i < 4000; ++i) {
            float x = -0.9f + 1.8f * static_cast<float>(i) / 4000;
            // The cycles of 97 and 13 share no factor, so edge heights and crossing fractions keep
            // pairing up differently.
            float edge = 0.3f + 0.0001f * static_cast<float>(i % 97);
            float stepX = dirX * 50.0f * dt, stepY = dirY * 50.0f * dt;
            // Runs from 1/14 to 13/14, so the crossing stays clear of both ends of the step.
            float fraction = static_cast<float>(i % 13 + 1) / 14;  // where in the step it crosses
            float startY = edge - stepY * fraction;
            HitPoint hit{};
            ++tries;
            bool steep = intersectSegments(x, startY, x + stepX, startY + stepY, x - 0.085f, edge,
                                           x + 0.085f, edge, &hit);
            // The same, turned a quarter: a flat path into a vertical edge.
            bool flat = intersectSegments(startY, x, startY + stepY, x + stepX, edge, x + 0.035f,
                                          edge, x - 0.035f, &hit);
            // Each try makes two checks, hence the doubled total in the message below: 12000
            // tries, 24000 checks.
            misses += !steep + !flat;
        }
    }
    EXPECT_EQ(misses, 0) << "of " << 2 * tries;
}

TEST(SegmentTable, AddsInOrderAndRefusesWhenFull) {
    Playfield pf{};
    ASSERT_TRUE(addSegment(pf.segments, -1, -1, -1, 1));
    ASSERT_TRUE(addSegment(pf.segments, 1, 1, 1, -1));
    EXPECT_EQ(pf.segments.count, 2);
    EXPECT_EQ(pf.segments[1].x1, 1.0f);
    EXPECT_EQ(pf.segments[1].y2, -1.0f);
    while (pf.segments.count < MAX_SEGMENTS) ASSERT_TRUE(addSegment(pf.segments, 0, 0, 0, 0));
    // The rows added by the loop are all zeros, so a 5 in the last slot would show that the
    // refused segment had overwritten it.
    EXPECT_FALSE(addSegment(pf.segments, 5, 5, 5, 5));
    EXPECT_EQ(pf.segments.count, MAX_SEGMENTS);
    EXPECT_EQ(pf.segments[MAX_SEGMENTS - 1].x1, 0.0f);
}
}  // namespace
