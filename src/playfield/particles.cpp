#include "playfield/particles.h"

#include "core/game_state.h"
#include "core/random.h"
#include "core/trig.h"
#include "playfield/geometry.h"
#include "render/draw.h"

void spawnParticles(int count, float lifetime, float x, float y, float r, float g, float b) {
    for (int i = 0; i < count; ++i) {
        Particle* p = particles.add();
        if (!p) return;  // a dropped spark takes no draw either
        float angle = static_cast<float>(drawRandom());
        p->x = x;
        p->y = y;
        p->vx = portableSin(angle);
        p->vy = portableCos(angle);
        p->r = r;
        p->g = g;
        p->b = b;
        p->alpha = 1.0f;
        p->lifetime = lifetime;
        p->age = 0.0f;
    }
}

void updateParticles() {
    float dt = gameState.dt;
    int i = 0;
    while (i < particles.count) {
        Particle& p = particles[i];
        p.age += dt * 10.0f;
        p.alpha -= (10.0f / p.lifetime) * dt;
        if (p.age > p.lifetime) {
            // The spark that moves into place i is still updated in this pass.
            particles.removeAt(i);
            continue;
        }
        p.x += dt * p.vx * 0.5f;
        p.y += dt * p.vy * 0.5f;
        // Only the direction turns; the spark comes back across the border.
        if (p.x > PLAYFIELD_RIGHT || p.x < PLAYFIELD_LEFT) p.vx = -p.vx;
        if (p.y > PLAYFIELD_TOP || p.y < PLAYFIELD_BOTTOM) p.vy = -p.vy;
        ++i;
    }
}

void drawParticles() {
    beginPoints(3.0f);
    for (int i = 0; i < particles.count; ++i) {
        const Particle& p = particles[i];
        colouredPoint(p.r, p.g, p.b, p.alpha, p.x, p.y);
    }
    endPoints();
}
