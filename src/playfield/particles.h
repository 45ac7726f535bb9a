/*
 * Sparks that fly out from a point and fade as they age, in a fixed-size table.
 */
#pragma once
#include "playfield/entity_table.h"

struct Particle {
    float x, y;
    float vx, vy;  // unit direction
    // age grows by dt * 10, and the spark is removed once it exceeds lifetime.
    float age, lifetime;
    float r, g, b, alpha;
};

constexpr int MAX_PARTICLES = 1024;
using ParticleTable = EntityTable<Particle, MAX_PARTICLES>;

// Sparks beyond the table's capacity are dropped.
void spawnParticles(ParticleTable& particles, int count, float lifetime, float x, float y, float r,
                    float g, float b);
void updateParticles(ParticleTable& particles);
void drawParticles(const ParticleTable& particles);
