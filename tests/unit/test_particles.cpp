/*
 * Checks the life of sparks: spawnParticles appends them with random directions, and
 * updateParticles moves, ages, fades, turns and removes them. The tests set gameState.dt by hand,
 * so each update is a known step: a spark travels its velocity times half of dt and ages by ten
 * times dt. Draws are compared by seeding again and repeating them, which works because the random
 * state is global.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "playfield_reset.h"

namespace {
class ParticleTest : public ::testing::Test {
protected:
    Playfield pf{};
    void SetUp() override { resetGameState(); }
    void TearDown() override { resetGameState(); }
};

Particle& addSpark(Playfield& pf, float x, float y, float vx, float vy, float lifetime) {
    // The spawn picks a random direction, so the velocity is overwritten afterwards. The table
    // must have room: the new spark is taken to be the last entry.
    spawnParticles(pf.particles, 1, lifetime, x, y, 1, 1, 1);
    Particle& p = pf.particles[pf.particles.count - 1];
    p.vx = vx;
    p.vy = vy;
    return p;
}

TEST_F(ParticleTest, BurstTakesOneDrawPerSparkInOrder) {
    seedRandom(12345);
    spawnParticles(pf.particles, 25, 25.0f, 0.3f, -0.2f, 0.85f, 0.7f, 0.0f);
    ASSERT_EQ(pf.particles.count, 25);
    seedRandom(12345);
    for (int i = 0; i < 25; ++i) {
        // The raw draw, 0 to 32767, is used as an angle in radians, so the velocity has length 1.
        float q = static_cast<float>(drawRandom());
        const Particle& p = pf.particles[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(p.vx, std::sin(q));
        EXPECT_EQ(p.vy, std::cos(q));
        EXPECT_EQ(p.x, 0.3f);
        EXPECT_EQ(p.y, -0.2f);
        EXPECT_EQ(p.r, 0.85f);
        EXPECT_EQ(p.g, 0.7f);
        EXPECT_EQ(p.b, 0.0f);
        EXPECT_EQ(p.alpha, 1.0f);
        EXPECT_EQ(p.age, 0.0f);
        EXPECT_EQ(p.lifetime, 25.0f);
    }
    uint32_t afterBurst = randomState;
    seedRandom(12345);
    for (int i = 0; i < 25; ++i) drawRandom();
    EXPECT_EQ(randomState, afterBurst);
}

TEST_F(ParticleTest, LifetimeFiveLastsFiveFramesOfATenthAndGoesInTheSixth) {
    spawnParticles(pf.particles, 1, 5.0f, 0, 0, 1, 1, 1);
    gameState.dt = 0.1f;
    // Each frame adds 1 to the age. In the fifth, age equals lifetime and alpha is 0, yet the
    // spark stays; it goes once its age is past its lifetime.
    for (int frame = 1; frame <= 5; ++frame) {
        updateParticles(pf.particles);
        ASSERT_EQ(pf.particles.count, 1) << "frame " << frame;
        EXPECT_FLOAT_EQ(pf.particles[0].age, static_cast<float>(frame));
        EXPECT_NEAR(pf.particles[0].alpha, 1.0f - frame / 5.0f, 1e-5f);
    }
    updateParticles(pf.particles);
    EXPECT_EQ(pf.particles.count, 0);
}

struct BorderCase {
    const char* name;
    float x, y, vx, vy;
    float afterVx, afterVy;  // direction after the frame that crosses
};

class ParticleBorderTest : public ParticleTest, public ::testing::WithParamInterface<BorderCase> {};

TEST_P(ParticleBorderTest, TurnsAfterCrossingAndComesBack) {
    const BorderCase& c = GetParam();
    addSpark(pf, c.x, c.y, c.vx, c.vy, 100.0f);
    gameState.dt = 0.04f;  // a step of 0.02
    // From 0.99 the spark goes to 1.01 and only its direction turns: it is not set back on the
    // border. The second update brings it to 0.99 again, and the direction must not turn once
    // more.
    updateParticles(pf.particles);
    const Particle& p = pf.particles[0];
    EXPECT_NEAR(p.x, c.x + 0.02f * c.vx, 1e-6f);
    EXPECT_NEAR(p.y, c.y + 0.02f * c.vy, 1e-6f);
    EXPECT_EQ(p.vx, c.afterVx);
    EXPECT_EQ(p.vy, c.afterVy);
    updateParticles(pf.particles);
    EXPECT_NEAR(p.x, c.x, 1e-6f);
    EXPECT_NEAR(p.y, c.y, 1e-6f);
    EXPECT_EQ(p.vx, c.afterVx);
    EXPECT_EQ(p.vy, c.afterVy);
}

INSTANTIATE_TEST_SUITE_P(Borders, ParticleBorderTest,
                         ::testing::Values(BorderCase{"right", 0.99f, 0, 1, 0, -1, 0},
                                           BorderCase{"left", -0.99f, 0, -1, 0, 1, 0},
                                           BorderCase{"top", 0, 0.84f, 0, 1, 0, -1},
                                           // sparks do not fall out at the bottom
                                           BorderCase{"bottom", 0, -0.99f, 0, -1, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParticleTest, NothingMovesAgesOrFadesWhileTimeStands) {
    addSpark(pf, 0.1f, 0.2f, 0.6f, 0.8f, 5.0f);
    gameState.dt = 0.0f;
    for (int i = 0; i < 100; ++i) updateParticles(pf.particles);
    ASSERT_EQ(pf.particles.count, 1);
    EXPECT_EQ(pf.particles[0].x, 0.1f);
    EXPECT_EQ(pf.particles[0].y, 0.2f);
    EXPECT_EQ(pf.particles[0].age, 0.0f);
    EXPECT_EQ(pf.particles[0].alpha, 1.0f);
}

TEST_F(ParticleTest, ExpiredSparkLeavesTheOthersInOrderAndStillUpdated) {
    addSpark(pf, -0.5f, 0, 1, 0, 25.0f);
    addSpark(pf, 0.0f, 0, 1, 0, 0.5f);
    addSpark(pf, 0.5f, 0, 1, 0, 25.0f);
    addSpark(pf, 0.6f, 0, 1, 0, 25.0f);
    gameState.dt = 0.1f;
    updateParticles(pf.particles);
    ASSERT_EQ(pf.particles.count, 3);
    // The second spark reaches age 1 in this update, past its 0.5, and is removed while the table
    // is being walked. The one at 0.5 moves into its place and must still get its own step of
    // 0.05, not be skipped.
    const float expected[] = {-0.5f, 0.5f, 0.6f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(pf.particles[i].x, expected[i] + 0.05f, 1e-6f) << i;
        EXPECT_FLOAT_EQ(pf.particles[i].age, 1.0f) << i;
    }
}

TEST_F(ParticleTest, BurstBeyondTheTableIsCutAtItsCapacity) {
    // Leaves three free places for the burst of 25 that follows.
    spawnParticles(pf.particles, MAX_PARTICLES - 3, 5.0f, 0, 0, 1, 1, 1);
    uint32_t before = randomState;
    spawnParticles(pf.particles, 25, 25.0f, 0.5f, 0.5f, 0.85f, 0.7f, 0);
    EXPECT_EQ(pf.particles.count, MAX_PARTICLES);
    EXPECT_EQ(pf.particles[MAX_PARTICLES - 1].lifetime, 25.0f);
    // only the three sparks that fit drew a direction
    uint32_t after = randomState;
    // Seeding with a saved state resumes the sequence from that point.
    seedRandom(before);
    for (int i = 0; i < 3; ++i) drawRandom();
    EXPECT_EQ(after, randomState);
    spawnParticles(pf.particles, 5, 5.0f, 0, 0, 1, 1, 1);
    EXPECT_EQ(pf.particles.count, MAX_PARTICLES);
}
}  // namespace
