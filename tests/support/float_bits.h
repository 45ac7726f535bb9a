#pragma once
// A float's bits and back: results compared bit for bit, inputs walked float
// by float.

#include <cstdint>
#include <cstring>

inline uint32_t bitsOf(float x) {
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

inline float floatOf(uint32_t bits) {
    float x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}
