/*
 * Checks that seeding fixes the sequence of draws, down to exact values after seed 1, and that
 * 100000 draws stay within 0 to 32767.
 */
#include <gtest/gtest.h>

#include "core/random.h"

TEST(Random, FirstDrawsFromTheStartState) {
    seedRandom(1);
    // state 1 -> 2745024 -> ...; bits 16 to 30 of each new state
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int value : expected) EXPECT_EQ(drawRandom(), value);
}

TEST(Random, StaysInFifteenBits) {
    seedRandom(0xdeadbeef);
    for (int i = 0; i < 100000; ++i) {
        int v = drawRandom();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 32767);
    }
}
