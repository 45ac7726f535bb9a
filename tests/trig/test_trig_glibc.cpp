#include <gnu/libc-version.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/trig.h"
#include "float_bits.h"

// The game's sine and cosine against glibc's sinf and cosf, which it called
// before, float by float: equal wherever the game can call them means the
// game plays as it did.
//
// glibc picks one of two builds of sinf and cosf when it loads: with fused
// multiply-add on processors that have it, without on the others. They differ
// at 34 floats, all beyond 17 in size, next to zeros of the cosine, where the
// reduction's last bit tips the rounding. The game's own follows the build
// without, which every processor runs the same; the ctest that checks every
// float makes glibc load that one (GLIBC_TUNABLES).

namespace {

// Called through pointers, so the compiler cannot fold or replace the calls.
float (*volatile librarySin)(float) = sinf;
float (*volatile libraryCos)(float) = cosf;

// At 0x1.1475b8p+4 the fused build of cosf gives -0x1.49eeep-16, the other
// -0x1.49eedep-16.
bool glibcFuses() {
    return bitsOf(libraryCos(0x1.1475b8p+4f)) == bitsOf(-0x1.49eeep-16f);
}

std::string glibcName() {
    return std::string("glibc ") + gnu_get_libc_version() +
           (glibcFuses() ? ", fused build" : ", build without fused multiply-add");
}

struct Mismatches {
    std::atomic<uint64_t> count{0};
    std::mutex lock;
    std::vector<std::string> first;

    void add(float x) {
        if (++count > 8) return;
        char line[160];
        std::snprintf(line, sizeof line, "%a: sin %a, glibc %a; cos %a, glibc %a", x,
                      portableSin(x), librarySin(x), portableCos(x), libraryCos(x));
        std::lock_guard<std::mutex> hold(lock);
        first.push_back(line);
    }

    std::string report() const {
        std::string text = std::to_string(count.load()) + " floats differ (" + glibcName() + ")";
        for (const std::string& line : first) text += "\n  " + line;
        return text;
    }
};

bool same(float x) {
    return bitsOf(portableSin(x)) == bitsOf(librarySin(x)) &&
           bitsOf(portableCos(x)) == bitsOf(libraryCos(x));
}

// Every bit pattern from first to last, both signs, spread over every core.
void compareRange(uint32_t first, uint32_t last, Mismatches* out) {
    unsigned workers = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w) {
        threads.emplace_back([=] {
            for (uint64_t bits = first + w; bits <= last; bits += workers) {
                for (uint32_t sign : {0u, 0x80000000u}) {
                    float x = floatOf(static_cast<uint32_t>(bits) | sign);
                    if (!same(x)) out->add(x);
                }
            }
        });
    }
    for (std::thread& t : threads) t.join();
}

// What the game passes (src/playfield):
// - the paddle's bounce, 10 times the ball's distance from the paddle's
//   middle at the hit: the paddle's line is 0.3 wide, the ball's rim 0.03 from
//   its centre, and a step (at most 100 ms at top speed 4, 0.01 per unit) 0.4
//   long, so at most 10 * (0.15 + 0.03 + 0.4), under 6. Every float up to 16
//   in size, both signs;
// - a spark's course and a brick's wobble, random draws (0 to 32767) and
//   draws over 1000 (0 to 32), as floats;
// - fixed angles: 1.57 for a ball at rest, 0.15 for the tilt after idle
//   bounces, eighths of a turn for the ball's rim; all under 16.
TEST(GameArguments, MatchGlibcEverywhereTheGameCallsThem) {
    Mismatches angles;
    compareRange(0, bitsOf(16.0f), &angles);
    EXPECT_EQ(angles.count.load(), 0u) << "bounce angles: " << angles.report();

    Mismatches draws;
    for (int draw = 0; draw <= 32767; ++draw) {
        if (!same(static_cast<float>(draw))) draws.add(static_cast<float>(draw));
    }
    EXPECT_EQ(draws.count.load(), 0u) << "random draws: " << draws.report();
}

TEST(EveryFloat, MatchesGlibcBuiltWithoutFusedMultiplyAdd) {
    ASSERT_FALSE(glibcFuses()) << "glibc loaded its fused sinf and cosf: run with "
                                  "GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA,-AVX";
    Mismatches all;
    compareRange(0, 0x7fffffff, &all);  // the finite, the infinities and the NaNs
    EXPECT_EQ(all.count.load(), 0u) << all.report();
}

}  // namespace
