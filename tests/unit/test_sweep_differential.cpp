// The ball's sweep skips segments whose bounding box cannot meet a path and
// stops at the highest rim point with a hit. Both shortcuts must leave the
// answer exactly that of the plain sweep over every path and segment.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>

#include "playfield_reset.h"
#include "sweep_reference.h"

namespace {
class Random {
public:
    explicit Random(uint32_t seed) : engine(seed) {}
    float uniform(float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(engine);
    }
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine); }
    bool chance(double p) { return std::bernoulli_distribution(p)(engine); }
    // Multiples of 1/16 are exact in float, so shared end points, collinear
    // segments and rim points lying on a line come up often.
    float coordinate() {
        return chance(0.5) ? static_cast<float>(below(37) - 18) / 16.0f : uniform(-1.15f, 1.15f);
    }

private:
    std::mt19937 engine;
};

uint32_t bits(float f) {
    return std::bit_cast<uint32_t>(f);
}

// Empty when both sweeps give the same result and the same answer, bit for bit.
std::string compareSweeps(const Playfield& pf, const Ball& ball, float dx, float dy) {
    BallHit fast{-1, -1, -7.0f, -7.0f};
    BallHit oracle = fast;
    bool fastHit = sweepBall(pf.segments, ball, dx, dy, &fast);
    bool oracleHit = sweepBallReference(pf.segments, ball, dx, dy, &oracle);
    if (fastHit == oracleHit && fast.rimPoint == oracle.rimPoint &&
        fast.segment == oracle.segment && bits(fast.x) == bits(oracle.x) &&
        bits(fast.y) == bits(oracle.y)) {
        return "";
    }
    std::ostringstream out;
    out.precision(9);
    out << "fast " << fastHit << " rim " << fast.rimPoint << " segment " << fast.segment << " at ("
        << fast.x << ", " << fast.y << "); plain " << oracleHit << " rim " << oracle.rimPoint
        << " segment " << oracle.segment << " at (" << oracle.x << ", " << oracle.y << "); move ("
        << dx << ", " << dy << ") from rim 0 (" << ball.rim[0].x << ", " << ball.rim[0].y
        << ") over " << pf.segments.count << " segments";
    return out.str();
}

void addRandomSegment(Playfield& pf, Random& r) {
    float x = r.coordinate();
    float y = r.coordinate();
    float length = r.chance(0.5) ? static_cast<float>(r.below(8)) / 16.0f : r.uniform(0, 0.6f);
    switch (r.below(4)) {
        case 0:
            addSegment(pf.segments, x, y, x + length, y);
            break;
        case 1:
            addSegment(pf.segments, x, y, x, y - length);
            break;
        case 2:
            addSegment(pf.segments, x, y, x + r.uniform(-0.4f, 0.4f), y + r.uniform(-0.4f, 0.4f));
            break;
        default:
            addSegment(pf.segments, x, y, x, y);  // a point
            break;
    }
}

// Bricks on a grid (edges meeting or overlapping) or scattered, plus loose
// segments of every slope, up to a full table.
void buildRandomField(Playfield& pf, Random& r) {
    int brickCount = r.below(256);
    bool grid = r.chance(0.5);
    float columnStep = r.chance(0.5) ? 0.17f : 0.12f;
    for (int i = 0; i < brickCount; ++i) {
        float x = grid ? -0.9f + columnStep * static_cast<float>(i % 11) : r.uniform(-1, 1);
        float y = grid ? 0.8f - 0.07f * static_cast<float>(i / 11) : r.uniform(-0.9f, 0.85f);
        addBrick(pf, x, y, 1, r.below(3));
    }
    int loose = r.below(pf.segments.capacity - pf.segments.count + 1);
    if (r.chance(0.7)) loose = std::min(loose, 12);
    for (int i = 0; i < loose; ++i) addRandomSegment(pf, r);
}

// Rim points where play puts them, or with one of them exactly on a stored
// segment's end point or line.
void placeRimPoints(const Playfield& pf, Random& r, Ball& ball) {
    ball.x = r.coordinate();
    ball.y = r.coordinate();
    for (int k = 0; k < 8; ++k) {
        float theta = static_cast<float>(k) * 2.0f * 3.14159265f / 8.0f;
        ball.rim[k] = RimPoint{ball.x + 0.03f * std::sin(theta), ball.y + 0.03f * std::cos(theta)};
    }
    if (pf.segments.count == 0 || r.chance(0.5)) return;
    const Segment& s = pf.segments[r.below(pf.segments.count)];
    RimPoint& rim = ball.rim[r.below(8)];
    switch (r.below(3)) {
        case 0:
            rim = RimPoint{s.x1, s.y1};
            break;
        case 1:
            rim = RimPoint{s.x2, s.y2};
            break;
        default:
            rim = RimPoint{r.uniform(std::min(s.x1, s.x2), std::max(s.x1, s.x2)), s.y1};
            break;
    }
}

// The displacement updateBall makes, for frames from none to long stalls.
void pickMove(const Playfield& pf, Random& r, const Ball& ball, float* dx, float* dy) {
    static const float frameTimes[] = {0.0f, 1.0f / 60, 1.0f / 30, 0.1f, 0.5f, 3.0f, 60.0f, 1e30f};
    float dt = r.chance(0.6) ? r.uniform(0, 0.05f) : frameTimes[r.below(std::size(frameTimes))];
    float angle = r.chance(0.25) ? static_cast<float>(r.below(8)) * 0.785398163f
                                 : r.uniform(-3.14159265f, 3.14159265f);
    float dirX = 0.01f * std::cos(angle);
    float dirY = 0.01f * std::sin(angle);
    if (r.chance(0.15)) dirX = 0;
    if (r.chance(0.15)) dirY = 0;
    float speed = r.uniform(0.5f, 4.0f);
    *dx = dirX * speed * 100.0f * dt;
    *dy = dirY * speed * 100.0f * dt;
    // A path ending exactly on a segment's end point.
    if (pf.segments.count > 0 && r.chance(0.1)) {
        const Segment& s = pf.segments[r.below(pf.segments.count)];
        *dx = s.x2 - ball.rim[7].x;
        *dy = s.y2 - ball.rim[7].y;
    }
}

class SweepDifferentialTest : public ::testing::Test {
protected:
    Playfield pf{};
    void SetUp() override { resetGameState(); }
    void TearDown() override { resetGameState(); }
};

TEST_F(SweepDifferentialTest, RandomFieldsGiveThePlainSweepsAnswer) {
    Random r(20240611);
    int hits = 0;
    for (int field = 0; field < 400; ++field) {
        resetPlayfield(pf);
        buildRandomField(pf, r);
        Ball ball{};
        for (int c = 0; c < 30; ++c) {
            placeRimPoints(pf, r, ball);
            float dx, dy;
            pickMove(pf, r, ball, &dx, &dy);
            std::string difference = compareSweeps(pf, ball, dx, dy);
            ASSERT_EQ(difference, "") << "field " << field << ", case " << c;
            BallHit hit;
            hits += sweepBall(pf.segments, ball, dx, dy, &hit);
        }
    }
    // Misses sweep all eight paths, hits stop early: both must be well represented.
    EXPECT_GT(hits, 3000);
    EXPECT_GT(12000 - hits, 2000);
}

TEST_F(SweepDifferentialTest, PlayedFramesGiveThePlainSweepsAnswer) {
    // Real play: bricks removed under the ball shift every later index, the
    // paddle moves, resting and stalled frames come between flying ones.
    Random r(7);
    int answered = 0;
    for (int game = 0; game < 10; ++game) {
        resetPlayfield(pf);
        for (int i = 0; i < 255; ++i) {
            addBrick(pf, -0.9f + 0.18f * static_cast<float>(i % 11),
                     0.8f - 0.06f * static_cast<float>(i / 11), 1 + r.below(3), r.below(3));
        }
        addLevelFrame(pf, 0);
        syncBallSprites(pf);
        for (int frame = 0; frame < 400 && pf.balls.count > 0; ++frame) {
            gameState.lives = 99;
            gameState.ballLaunched = !r.chance(0.05);
            gameState.dt = r.chance(0.05) ? r.uniform(0.2f, 2.0f) : r.uniform(0, 0.05f);
            placePaddle(pf, 0, r.uniform(-1, 1), -0.85f);
            const Ball& ball = pf.balls[0];
            float dx = 0, dy = 0;
            if (gameState.ballLaunched) {
                dx = ball.dirX * ball.speed * 100.0f * gameState.dt;
                dy = ball.dirY * ball.speed * 100.0f * gameState.dt;
            }
            std::string difference = compareSweeps(pf, ball, dx, dy);
            ASSERT_EQ(difference, "") << "game " << game << ", frame " << frame;
            BallHit hit;
            answered += sweepBall(pf.segments, ball, dx, dy, &hit);
            updateBall(pf, 0);
            syncBallSprites(pf);
        }
    }
    EXPECT_GT(answered, 100);
}
}  // namespace
