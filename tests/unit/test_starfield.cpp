#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "assets/starfield.h"
#include "core/random.h"

namespace {
constexpr int kPixels = STARFIELD_SIZE * STARFIELD_SIZE;

// Points the generator at a buffer with guard bytes on both sides.
struct GuardedStarfield {
    static constexpr int kGuard = 4096;
    std::vector<unsigned char> storage =
        std::vector<unsigned char>(STARFIELD_BYTES + 2 * kGuard, 0xA5);
    unsigned char* original = starfieldPixels;
    GuardedStarfield() { starfieldPixels = storage.data() + kGuard; }
    ~GuardedStarfield() { starfieldPixels = original; }
    bool guardsIntact() const {
        for (int i = 0; i < kGuard; ++i) {
            if (storage[i] != 0xA5 || storage[kGuard + STARFIELD_BYTES + i] != 0xA5) return false;
        }
        return true;
    }
    const unsigned char* pixel(int p) const { return starfieldPixels + 3 * p; }
};

TEST(Starfield, FirstLargeStarFromTheStartState) {
    GuardedStarfield field;
    seedRandom(1);
    fillStarfield();
    // Brightness 100 at row 216, column 74: a plus sign around pixel 384 * 218 + 76.
    const int centre = 384 * 218 + 76;
    for (int p : {centre, centre - 1, centre + 1, centre + 384, centre - 384}) {
        EXPECT_EQ(field.pixel(p)[0], 100) << p;
    }
}

TEST(Starfield, StarsAreGreyInRangeAndNeverLeaveTheImage) {
    GuardedStarfield field;
    for (uint32_t seed = 0; seed < 3000; seed += 7) {
        seedRandom(seed);
        fillStarfield();
        ASSERT_TRUE(field.guardsIntact()) << "seed " << seed;
        int lit = 0;
        for (int p = 0; p < kPixels; ++p) {
            const unsigned char* px = field.pixel(p);
            if (px[0] == 0 && px[1] == 0 && px[2] == 0) continue;
            ++lit;
            ASSERT_EQ(px[0], px[1]);
            ASSERT_EQ(px[1], px[2]);
            ASSERT_GE(px[0], 100);
            ASSERT_LE(px[0], 204);
            // The lowest centre is pixel 770, so its lower neighbour 386 is the lowest written.
            ASSERT_GE(p, 386) << "seed " << seed;
        }
        ASSERT_GT(lit, 400) << "seed " << seed;
    }
}

TEST(Starfield, ExtremeDrawsStayInsideTheImage) {
    // Every draw 32767: the top rows and the last column, where stars fall
    // partly or wholly outside the image.
    GuardedStarfield field;
    for (uint32_t seed : {0x7fff0000u, 0xffff0000u, 0u, 0x00010000u}) {
        seedRandom(seed);
        fillStarfield();
        EXPECT_TRUE(field.guardsIntact());
    }
}
}  // namespace
