/*
 * Steps a 32-bit state that wraps and returns its bits 16 to 30; from state 1 the first draw is
 * 41.
 */
#include "core/random.h"

uint32_t randomState = 1;

int drawRandom() {
    randomState = randomState * 214013u + 2531011u;
    return static_cast<int>((randomState >> 16) & 0x7fff);
}

void seedRandom(uint32_t seed) {
    randomState = seed;
}
