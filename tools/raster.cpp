/*
 * Gives the measuring, sampling and output steps from which a picture is painted. A painter takes
 * an image from makeImage, picks a strip frame with frameOf, and for each texel turns sub-sample
 * numbers into design positions, where the distance and noise functions can be evaluated. The
 * samples gather in an Accum, which one of the two store functions resolves into a colour and an
 * alpha. The writers then turn the finished float image into bytes, both passing visible colours
 * through quantise. No state is kept between calls, so equal input paints equal pictures.
 */
#include "raster.h"

#include <png.h>

#include <algorithm>
#include <cstdio>

// The radius rounds the corners inside the half extents instead of growing the box. With half (10,
// 5), radius 2 and p (13, 0), qx is 5 and qy is -3, so the result is 5 + 0 - 2 = 3, the true gap
// to the edge.
float sdBox(Vec2 p, Vec2 half, float radius) {
    float qx = std::fabs(p.x) - half.x + radius;
    float qy = std::fabs(p.y) - half.y + radius;
    float outside = std::sqrt(std::max(qx, 0.0f) * std::max(qx, 0.0f) +
                              std::max(qy, 0.0f) * std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float sdCircle(Vec2 p, Vec2 centre, float radius) {
    return length(p - centre) - radius;
}

// Clamping t to the ends gives the segment round caps. The two ends must differ, since their
// squared distance is the divisor.
float sdSegment(Vec2 p, Vec2 a, Vec2 b, float radius) {
    Vec2 pa = p - a, ba = b - a;
    float t = clamp01(dot(pa, ba) / dot(ba, ba));
    return length(pa - ba * t) - radius;
}

float sdTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    Vec2 e0 = b - a, e1 = c - b, e2 = a - c;
    Vec2 v0 = p - a, v1 = p - b, v2 = p - c;
    Vec2 pq0 = v0 - e0 * clamp01(dot(v0, e0) / dot(e0, e0));
    Vec2 pq1 = v1 - e1 * clamp01(dot(v1, e1) / dot(e1, e1));
    Vec2 pq2 = v2 - e2 * clamp01(dot(v2, e2) / dot(e2, e2));
    // The sign of the winding makes the three edge tests positive inside, whether the corners run
    // clockwise or anticlockwise.
    float s = (e0.x * e2.y - e0.y * e2.x) > 0 ? 1.0f : -1.0f;
    float d0 = dot(pq0, pq0), d1 = dot(pq1, pq1), d2 = dot(pq2, pq2);
    float s0 = s * (v0.x * e0.y - v0.y * e0.x);
    float s1 = s * (v1.x * e1.y - v1.y * e1.x);
    float s2 = s * (v2.x * e2.y - v2.y * e2.x);
    // Squared distances are enough to find the nearest edge, so one square root at the end
    // suffices.
    float d = std::min(d0, std::min(d1, d2));
    float side = std::min(s0, std::min(s1, s2));
    return -std::sqrt(d) * (side > 0 ? 1.0f : -1.0f);
}

// Unsigned arithmetic lets the products wrap without undefined behaviour, also for negative
// coordinates. Only 24 bits are kept because a float holds them exactly, so the quotient cannot
// round up to 1.
float hash2(int x, int y, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffff) / 16777216.0f;
}

float valueNoise(float x, float y, int seed) {
    // Floor, not a plain cast, keeps cells even across zero: -0.25 falls in cell -1 with fraction
    // 0.75.
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float fx = x - ix, fy = y - iy;
    float ux = fx * fx * (3 - 2 * fx), uy = fy * fy * (3 - 2 * fy);
    float a = hash2(ix, iy, seed), b = hash2(ix + 1, iy, seed);
    float c = hash2(ix, iy + 1, seed), d = hash2(ix + 1, iy + 1, seed);
    return mixf(mixf(a, b, ux), mixf(c, d, ux), uy);
}

// Dividing by the summed amplitudes keeps the range independent of the octave count; three octaves
// add up to 0.5 + 0.25 + 0.125 = 0.875. At least one octave is needed, or the divisor is zero.
float fbm(float x, float y, int seed, int octaves) {
    float sum = 0, amplitude = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        // A separate seed and the shifts below keep the octaves from lining up.
        sum += amplitude * valueNoise(x, y, seed + i * 101);
        norm += amplitude;
        x = x * 2.03f + 17.1f;
        y = y * 2.03f - 9.7f;
        amplitude *= 0.5f;
    }
    return sum / norm;
}

Image makeImage(int width, int height) {
    Image image;
    image.width = width;
    image.height = height;
    image.color.assign(static_cast<size_t>(width) * height, Rgb{0, 0, 0});
    image.alpha.assign(static_cast<size_t>(width) * height, 0.0f);
    return image;
}

FrameGrid frameOf(const Image& image, int frame, int frameCount, float unitsWidth,
                  float unitsHeight) {
    // The division drops any remainder: 100 texels in 3 frames give 33 each, and the last column
    // belongs to no frame.
    int w = image.width / frameCount;
    return {frame * w, w, image.height, unitsWidth, unitsHeight};
}

// Here px and py count from the frame's own corner, and s runs from 0 to n * n - 1. For n = 2, s =
// 3 lands at 0.75 of the texel both ways.
Vec2 subsamplePoint(const FrameGrid& grid, int px, int py, int s, int n) {
    float sx = (px + (s % n + 0.5f) / n) / grid.texWidth;
    float sy = (py + (s / n + 0.5f) / n) / grid.texHeight;
    return {(sx - 0.5f) * grid.unitsWidth, (0.5f - sy) * grid.unitsHeight};
}

void addSample(Accum* accum, Sample sample) {
    float c = clamp01(sample.cover);
    // Colour is weighted by cover, so the store functions must divide by cover, not by the number
    // of samples.
    accum->sum = accum->sum + sample.color * c;
    accum->cover += c;
    accum->samples += 1;
}

void storeTexel(Image* image, const FrameGrid& grid, int px, int py, const Accum& accum) {
    size_t i = static_cast<size_t>(py) * image->width + grid.x0 + px;
    // Of four samples, a total cover of 2 is kept and 1.9 is dropped. Returning here also keeps
    // the division below away from zero.
    if (accum.samples == 0 || accum.cover < 0.5f * accum.samples) {
        image->color[i] = Rgb{0, 0, 0};
        image->alpha[i] = 0;
        return;
    }
    image->color[i] = accum.sum * (1.0f / accum.cover);
    image->alpha[i] = 1;
}

void storeTexelSoft(Image* image, const FrameGrid& grid, int px, int py, const Accum& accum) {
    size_t i = static_cast<size_t>(py) * image->width + grid.x0 + px;
    if (accum.cover <= 0) {
        image->color[i] = Rgb{0, 0, 0};
        image->alpha[i] = 0;
        return;
    }
    image->color[i] = accum.sum * (1.0f / accum.cover);
    image->alpha[i] = accum.cover / accum.samples;
}

// Black marks transparent texels in the BMP, so a visible colour that rounds to 0, 0, 0 is lifted
// to 2, 2, 3 to stay distinct.
void quantise(Rgb color, uint8_t out[3]) {
    float channels[3] = {color.r, color.g, color.b};
    for (int k = 0; k < 3; ++k) {
        out[k] = static_cast<uint8_t>(std::lround(clamp01(channels[k]) * 255.0f));
    }
    // The darkest colour that still shows.
    if (out[0] == 0 && out[1] == 0 && out[2] == 0) {
        out[0] = 2;
        out[1] = 2;
        out[2] = 3;
    }
}

namespace {
void putLe16(std::vector<uint8_t>* out, uint32_t v) {
    out->push_back(v & 0xff);
    out->push_back((v >> 8) & 0xff);
}
void putLe32(std::vector<uint8_t>* out, uint32_t v) {
    putLe16(out, v & 0xffff);
    putLe16(out, v >> 16);
}
}  // namespace

bool writeBmp(const char* path, const Image& image) {
    // BMP rows are padded to a multiple of four bytes: 5 texels take 15 bytes and become 16.
    uint32_t rowBytes = (static_cast<uint32_t>(image.width) * 3 + 3) & ~3u;
    uint32_t dataBytes = rowBytes * image.height;
    std::vector<uint8_t> out;
    out.reserve(54 + dataBytes);
    out.push_back('B');
    out.push_back('M');
    putLe32(&out, 54 + dataBytes);
    putLe32(&out, 0);
    putLe32(&out, 54);
    putLe32(&out, 40);
    putLe32(&out, image.width);
    putLe32(&out, image.height);
    putLe16(&out, 1);
    putLe16(&out, 24);
    putLe32(&out, 0);
    putLe32(&out, dataBytes);
    putLe32(&out, 2835);  // 72 dots per inch
    putLe32(&out, 2835);
    putLe32(&out, 0);
    putLe32(&out, 0);
    // The positive height in the header means bottom row first, hence the backward loop.
    for (int row = image.height - 1; row >= 0; --row) {
        size_t start = out.size();
        for (int x = 0; x < image.width; ++x) {
            size_t i = static_cast<size_t>(row) * image.width + x;
            uint8_t c[3] = {0, 0, 0};
            if (image.alpha[i] >= 0.5f) quantise(image.color[i], c);
            // BMP stores blue first.
            out.push_back(c[2]);
            out.push_back(c[1]);
            out.push_back(c[0]);
        }
        while (out.size() - start < rowBytes) out.push_back(0);
    }
    FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    bool ok = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    // The file is closed even after a short write, and a failed close counts as failure because
    // buffered bytes may only reach the disk then.
    return std::fclose(file) == 0 && ok;
}

namespace {
// libpng reports errors by longjmp, so this part holds nothing that needs unwinding.
bool writePngRows(FILE* file, int width, int height, png_bytep* rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    // An error in any libpng call below comes back here with a non-zero value, so this must
    // precede them. The caller still owns the file and closes it.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}
}  // namespace

bool writePng(const char* path, const Image& image) {
    std::vector<uint8_t> pixels(static_cast<size_t>(image.width) * image.height * 4);
    for (size_t i = 0; i < image.color.size(); ++i) {
        uint8_t c[3] = {0, 0, 0};
        // Faint texels keep their colour here, unlike in writeBmp, which cuts off below half
        // alpha.
        if (image.alpha[i] > 0) quantise(image.color[i], c);
        pixels[4 * i] = c[0];
        pixels[4 * i + 1] = c[1];
        pixels[4 * i + 2] = c[2];
        pixels[4 * i + 3] = static_cast<uint8_t>(std::lround(clamp01(image.alpha[i]) * 255.0f));
    }
    // The row pointers point into pixels, which must not be resized until the rows are written.
    std::vector<png_bytep> rows(image.height);
    for (int y = 0; y < image.height; ++y) {
        rows[y] = pixels.data() + static_cast<size_t>(y) * image.width * 4;
    }
    FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    bool ok = writePngRows(file, image.width, image.height, rows.data());
    return std::fclose(file) == 0 && ok;
}
