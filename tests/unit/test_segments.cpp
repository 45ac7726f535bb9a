#include <gtest/gtest.h>

#include "playfield_reset.h"

namespace {
struct IntersectCase {
    const char* name;
    float a[4];  // path
    float b[4];  // stored segment
    bool hits;
    float x, y;
};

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
            if (swapA) a[0] = c.a[2], a[1] = c.a[3], a[2] = c.a[0], a[3] = c.a[1];
            if (swapB) b[0] = c.b[2], b[1] = c.b[3], b[2] = c.b[0], b[3] = c.b[1];
            HitPoint hit{-7, -7};
            bool result = intersectSegments(a[0], a[1], a[2], a[3], b[0], b[1], b[2], b[3], &hit);
            SCOPED_TRACE(testing::Message() << "swapA " << swapA << " swapB " << swapB);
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

INSTANTIATE_TEST_SUITE_P(Cases, IntersectTest, ::testing::ValuesIn(intersectCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IntersectExactness, FixedCoordinateOfAnAxisSegmentIsCopied) {
    // The ball's paths touch walls and edges exactly; a computed y would be off.
    HitPoint hit{};
    ASSERT_TRUE(intersectSegments(0.1f, 0.7f, 0.37f, 0.9f, 1, 0.85f, -1, 0.85f, &hit));
    EXPECT_EQ(hit.y, 0.85f);
    ASSERT_TRUE(intersectSegments(0.9f, 0.1f, 1.2f, 0.33f, 1, 1, 1, -1, &hit));
    EXPECT_EQ(hit.x, 1.0f);
}

TEST(SegmentTable, AddsInOrderAndRefusesWhenFull) {
    resetPlayfield();
    ASSERT_TRUE(addSegment(-1, -1, -1, 1));
    ASSERT_TRUE(addSegment(1, 1, 1, -1));
    EXPECT_EQ(segments.count, 2);
    EXPECT_EQ(segments[1].x1, 1.0f);
    EXPECT_EQ(segments[1].y2, -1.0f);
    while (segments.count < MAX_SEGMENTS) ASSERT_TRUE(addSegment(0, 0, 0, 0));
    EXPECT_FALSE(addSegment(5, 5, 5, 5));
    EXPECT_EQ(segments.count, MAX_SEGMENTS);
    EXPECT_EQ(segments[MAX_SEGMENTS - 1].x1, 0.0f);
    resetPlayfield();
}
}  // namespace
