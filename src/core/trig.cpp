#include "core/trig.h"

#include <cstdint>
#include <cstring>

// The method and constants are those of glibc's sinf and cosf (from Arm's
// optimized-routines): the argument is widened to double, reduced to within
// pi/4 of a multiple of pi/2, and one of two short polynomials is evaluated in
// double before the one rounding to float. Every step is an ordinary double
// operation in a fixed order, so any IEEE build with contraction off gives
// the same result.

namespace {

struct Polynomials {
    double c0, c1, c2, c3, c4;  // cosine, in powers of x^2
    double s1, s2, s3;          // sine, x plus these times x^3, x^5, x^7
};

// The second serves the quadrants whose cosine is negated.
constexpr Polynomials POLYNOMIALS[2] = {
    {0x1p0, -0x1.ffffffd0c621cp-2, 0x1.55553e1068f19p-5, -0x1.6c087e89a359dp-10,
     0x1.99343027bf8c3p-16, -0x1.555545995a603p-3, 0x1.1107605230bc4p-7, -0x1.994eb3774cf24p-13},
    {-0x1p0, 0x1.ffffffd0c621cp-2, -0x1.55553e1068f19p-5, 0x1.6c087e89a359dp-10,
     -0x1.99343027bf8c3p-16, -0x1.555545995a603p-3, 0x1.1107605230bc4p-7, -0x1.994eb3774cf24p-13},
};
constexpr double QUADRANT_SIGN[4] = {1.0, -1.0, -1.0, 1.0};
constexpr double TWO_OVER_PI_2_24 = 0x1.45f306dc9c883p+23;  // 2/pi, scaled by 2^24
constexpr double HALF_PI = 0x1.921fb54442d18p0;
constexpr double PI_2_MINUS_63 = 0x1.921fb54442d18p-62;  // pi, scaled by 2^-63

// The bits of 2/pi, each entry eight bits further on than the one before, so
// that any 32 of them can be read from one entry.
constexpr uint32_t TWO_OVER_PI_BITS[24] = {
    0xa2,       0xa2f9,     0xa2f983,   0xa2f9836e, 0xf9836e4e, 0x836e4e44, 0x6e4e4415, 0x4e441529,
    0x441529fc, 0x1529fc27, 0x29fc2757, 0xfc2757d1, 0x2757d1f5, 0x57d1f534, 0xd1f534dd, 0xf534ddc0,
    0x34ddc0db, 0xddc0db62, 0xc0db6295, 0xdb629599, 0x6295993c, 0x95993c43, 0x993c4390, 0x3c439041,
};

uint32_t bitsOf(float x) {
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

// The exponent and the top three bits of the mantissa: the thresholds below
// are compared at that grain, as the library does.
uint32_t top12(float x) {
    return (bitsOf(x) >> 20) & 0x7ff;
}

const uint32_t TOP_QUARTER_PI = top12(0x1.921fb6p-1f);
const uint32_t TOP_TINY = top12(0x1p-12f);
const uint32_t TOP_FAST_LIMIT = top12(120.0f);
const uint32_t TOP_INFINITY = 0x7f8;

// Sine of x (quadrant even) or cosine (odd), x within about pi/4 of zero.
double evaluate(double x, double x2, const Polynomials& p, int quadrant) {
    if ((quadrant & 1) == 0) {
        double x3 = x * x2;
        double s1 = p.s2 + x2 * p.s3;
        double x5 = x3 * x2;
        double s = x + x3 * p.s1;
        return s + x5 * s1;
    }
    double x4 = x2 * x2;
    double c2 = p.c3 + x2 * p.c4;
    double c1 = p.c0 + x2 * p.c1;
    double x6 = x4 * x2;
    double c = c1 + x4 * p.c2;
    return c + x6 * c2;
}

// Arguments under 120: the nearest multiple of pi/2 taken off in double.
double reduceSmall(double x, int* quadrant) {
    double r = x * TWO_OVER_PI_2_24;
    int n = (static_cast<int32_t>(r) + 0x800000) >> 24;
    *quadrant = n;
    return x - n * HALF_PI;
}

// Larger ones: the mantissa times 2/pi in fixed point, from the bits of 2/pi
// that its exponent calls for, of which the top two integer bits are the
// quadrant and the rest the fraction left.
double reduceLarge(uint32_t bits, int* quadrant) {
    const uint32_t* table = &TWO_OVER_PI_BITS[(bits >> 26) & 15];
    int shift = (bits >> 23) & 7;
    uint32_t m = ((bits & 0xffffff) | 0x800000) << shift;
    uint64_t high = m * table[0];
    uint64_t middle = static_cast<uint64_t>(m) * table[4];
    uint64_t low = static_cast<uint64_t>(m) * table[8];
    uint64_t fraction = ((low >> 32) | (high << 32)) + middle;
    uint64_t n = (fraction + (1ull << 61)) >> 62;
    fraction -= n << 62;
    *quadrant = static_cast<int>(n);
    return static_cast<double>(static_cast<int64_t>(fraction)) * PI_2_MINUS_63;
}

// cosine = 1 for the quadrant count's low bit set.
float sinOrCos(float y, int cosine) {
    double x = y;
    uint32_t top = top12(y);
    if (top < TOP_QUARTER_PI) {
        if (top < TOP_TINY) return cosine ? 1.0f : y;
        return static_cast<float>(evaluate(x, x * x, POLYNOMIALS[0], cosine));
    }
    int n;
    int sign;
    if (top < TOP_FAST_LIMIT) {
        x = reduceSmall(x, &n);
        sign = 0;
    } else if (top < TOP_INFINITY) {
        x = reduceLarge(bitsOf(y), &n);
        sign = static_cast<int>(bitsOf(y) >> 31);
    } else {
        return y - y;  // NaN for infinities and NaNs
    }
    int quadrant = n + sign;
    const Polynomials& p = POLYNOMIALS[(quadrant & 2) ? 1 : 0];
    double s = QUADRANT_SIGN[quadrant & 3];
    return static_cast<float>(evaluate(x * s, x * x, p, n ^ cosine));
}

}  // namespace

float portableSin(float x) {
    return sinOrCos(x, 0);
}

float portableCos(float x) {
    return sinOrCos(x, 1);
}
