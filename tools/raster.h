#pragma once
// A small software painter for the generated pictures: shapes are described by
// signed distances and shaded per sample, several samples per texel.

#include <cmath>
#include <cstdint>
#include <vector>

struct Vec2 {
    float x, y;
};

struct Rgb {
    float r, g, b;
};

// What one sample sees: a colour and how much of the shape covers it (0 is
// nothing, the texel stays transparent).
struct Sample {
    Rgb color;
    float cover;
};

// Pixels top row first; alpha is 0 (transparent) or 1 after painting.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgb> color;
    std::vector<float> alpha;
};

// One frame of a strip: texels [x0, x0 + texWidth) of the image, mapped to a
// design space of unitsWidth x unitsHeight centred on the frame, y up. The
// design units are pixels of an 800 x 600 screen, so round things stay round.
struct FrameGrid {
    int x0;
    int texWidth;
    int texHeight;
    float unitsWidth;
    float unitsHeight;
};

struct Accum {
    Rgb sum;
    float cover;
    int samples;
};

inline Vec2 vec2(float x, float y) {
    return {x, y};
}
inline Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, float s) {
    return {a.x * s, a.y * s};
}
inline float dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
inline float length(Vec2 a) {
    return std::sqrt(a.x * a.x + a.y * a.y);
}
inline Vec2 rotate(Vec2 p, float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

inline Rgb rgb(float r, float g, float b) {
    return {r, g, b};
}
inline Rgb operator+(Rgb a, Rgb b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
inline Rgb operator*(Rgb a, float s) {
    return {a.r * s, a.g * s, a.b * s};
}
inline Rgb operator*(Rgb a, Rgb b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b};
}
inline Rgb mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
inline float clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
inline float smoothstep(float e0, float e1, float v) {
    float t = clamp01((v - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
inline float mixf(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float luminance(Rgb c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

// Signed distances: negative inside.
float sdBox(Vec2 p, Vec2 half, float radius);
float sdCircle(Vec2 p, Vec2 centre, float radius);
float sdSegment(Vec2 p, Vec2 a, Vec2 b, float radius);
float sdTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c);

// Deterministic noise in [0, 1).
float hash2(int x, int y, int seed);
float valueNoise(float x, float y, int seed);
float fbm(float x, float y, int seed, int octaves);

Image makeImage(int width, int height);
FrameGrid frameOf(const Image& image, int frame, int frameCount, float unitsWidth,
                  float unitsHeight);
// Position in design units of sub-sample s of an n x n pattern in texel (px, py).
Vec2 subsamplePoint(const FrameGrid& grid, int px, int py, int s, int n);
void addSample(Accum* accum, Sample sample);
// Half covered or more shows the average colour of the covered samples, so
// edges are never darkened towards the transparent black.
void storeTexel(Image* image, const FrameGrid& grid, int px, int py, const Accum& accum);
// The same with alpha as covered, for pictures that keep a real alpha channel.
void storeTexelSoft(Image* image, const FrameGrid& grid, int px, int py, const Accum& accum);

// 8-bit value of a visible colour; a visible texel never comes out as pure black.
void quantise(Rgb color, uint8_t out[3]);

// 24-bit BMP, 14-byte file header and 40-byte information header, bottom row
// first; transparent texels are written pure black.
bool writeBmp(const char* path, const Image& image);
// 8-bit RGBA PNG; alpha as painted.
bool writePng(const char* path, const Image& image);
