#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/trig.h"
#include "float_bits.h"

// These run on every build: a maths library, a compiler or a processor that
// rounds the game's sine or cosine one bit differently shows here, not as a
// replay that drifts a thousand frames in.

namespace {

struct TrigCase {
    float x, sin, cos;
};

// glibc's results, one or more on each path: the tiny arguments, those under
// pi/4, the reduction below 120 and the long one above, both signs. 17.28 lies
// next to a zero of the cosine, where a fused multiply-add in the reduction
// would change the last bit.
constexpr TrigCase CASES[] = {
    {0x0p+0, 0x0p+0, 0x1p+0},
    {-0x0p+0, -0x0p+0, 0x1p+0},
    {0x1p-13, 0x1p-13, 0x1p+0},
    {-0x1p-140, -0x1p-140, 0x1p+0},
    {0x1p-1, 0x1.eaee88p-2, 0x1.c1528p-1},
    {-0x1p-1, -0x1.eaee88p-2, 0x1.c1528p-1},
    {0x1.666666p-1, 0x1.49d6e6p-1, 0x1.879966p-1},
    {0x1.921fb6p-1, 0x1.6a09e6p-1, 0x1.6a09e6p-1},
    {0x1.333334p-3, 0x1.320cap-3, 0x1.fa4034p-1},
    {-0x1.333334p-3, -0x1.320cap-3, 0x1.fa4034p-1},
    {0x1.91eb86p+0, 0x1.fffff6p-1, 0x1.a17a2p-11},
    {0x1.2d97c8p+1, 0x1.6a09e6p-1, -0x1.6a09e6p-1},
    {0x1.921fb6p+1, -0x1.777a5cp-24, -0x1p+0},
    {0x1.2d97c8p+2, -0x1p+0, 0x1.99bc5cp-27},
    {0x1.1475b8p+4, -0x1p+0, -0x1.49eedep-16},
    {-0x1.1475b8p+4, 0x1p+0, -0x1.49eedep-16},
    {0x1.9p+6, -0x1.03425cp-1, 0x1.b981dcp-1},
    {0x1.df999ap+6, 0x1.fc57fep-2, 0x1.bc749ap-1},
    {0x1.ep+6, 0x1.2945dep-1, 0x1.a0dc54p-1},
    {-0x1.ep+6, -0x1.2945dep-1, 0x1.a0dc54p-1},
    {0x1.f4p+9, 0x1.a75cc2p-1, 0x1.1ff026p-1},
    {0x1.fffcp+14, 0x1.80037p-3, 0x1.f6eb38p-1},
    {-0x1.fffcp+14, -0x1.80037p-3, 0x1.f6eb38p-1},
    {0x1.2a05f2p+33, -0x1.f334c8p-2, 0x1.bf098ap-1},
    {-0x1.93e594p+99, 0x1.95136p-1, -0x1.392444p-1},
    {0x1.fffffep+127, -0x1.0b3366p-1, 0x1.b4bf2cp-1},
};

TEST(PortableTrig, GivesGlibcsBitsOnEachPath) {
    for (const TrigCase& c : CASES) {
        SCOPED_TRACE(testing::Message() << std::hexfloat << c.x);
        EXPECT_EQ(bitsOf(portableSin(c.x)), bitsOf(c.sin));
        EXPECT_EQ(bitsOf(portableCos(c.x)), bitsOf(c.cos));
    }
}

TEST(PortableTrig, InfinityAndNanGiveNan) {
    const float inputs[] = {std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    for (float x : inputs) {
        EXPECT_TRUE(std::isnan(portableSin(x))) << x;
        EXPECT_TRUE(std::isnan(portableCos(x))) << x;
    }
}

// A digest of the results over a spread of every float (each 4099th bit
// pattern, both signs) and over every value the random generator draws, taken
// from glibc: the same number on another build means the same bits there.
TEST(PortableTrig, SpreadOverAllFloatsDigestsAsOnLinux) {
    uint64_t digest = 0xcbf29ce484222325ull;
    auto feed = [&digest](float value) {
        uint32_t bits = bitsOf(value);
        for (int i = 0; i < 4; ++i) {
            digest ^= (bits >> (8 * i)) & 0xff;
            digest *= 0x100000001b3ull;
        }
    };
    int count = 0;
    for (uint64_t bits = 0; bits < 0x7f800000u; bits += 4099) {
        for (uint32_t sign : {0u, 0x80000000u}) {
            float x = floatOf(static_cast<uint32_t>(bits) | sign);
            feed(portableSin(x));
            feed(portableCos(x));
            ++count;
        }
    }
    for (int draw = 0; draw <= 32767; ++draw) {
        feed(portableSin(static_cast<float>(draw)));
        feed(portableCos(static_cast<float>(draw)));
        ++count;
    }
    EXPECT_EQ(count, 1076484);
    EXPECT_EQ(digest, 0xe7d8d73e0ebc194bull);
}

}  // namespace
