#pragma once
#include <cstdint>

// The game's one random generator: a 32-bit linear congruential state that
// starts at 1, so everything drawn before seeding is the same on every run.
extern uint32_t randomState;

// Draws a number from 0 to 32767.
int drawRandom();
void seedRandom(uint32_t seed);
