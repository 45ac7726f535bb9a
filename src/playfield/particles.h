#pragma once
#include "playfield/entity_table.h"

struct Particle {
    float x, y;
    float vx, vy;  // unit direction
    float age, lifetime;
    float r, g, b, alpha;
};

constexpr int MAX_PARTICLES = 1024;
extern EntityTable<Particle, MAX_PARTICLES> particles;

// Sparks beyond the table's capacity are dropped.
void spawnParticles(int count, float lifetime, float x, float y, float r, float g, float b);
void updateParticles();
void drawParticles();
