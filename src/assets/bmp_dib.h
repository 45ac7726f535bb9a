#pragma once
// The two halves of readBmpImage, apart so that tests can hand the same
// loaded bitmap to another decoder and compare.

#include <cstdint>
#include <string>
#include <vector>

#include "assets/bmp.h"

// Each failure has its own text in the box.
enum class BmpError { None, Open, Format, Conversion, Memory };

// What of a BMP file the decoder needs, read and checked against the file.
struct Dib {
    uint32_t headerSize = 0;  // 12 or 40
    int32_t width = 0;
    int32_t height = 0;  // always positive
    bool topDown = false;
    uint32_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t colorsUsed = 0;
    // The information header, the colour masks and the colour table, as stored.
    std::vector<uint8_t> header;
    // The pixel data: every row of an uncompressed picture; for RLE, what the
    // file holds up to the most a sane encoder could need.
    std::vector<uint8_t> pixels;
};

constexpr uint32_t BI_RGB = 0;
constexpr uint32_t BI_RLE8 = 1;
constexpr uint32_t BI_RLE4 = 2;
constexpr uint32_t BI_BITFIELDS = 3;

// Both give the reason of a failure in `why`, for standard error.
BmpError loadDib(const char* path, Dib* dib, std::string* why);
BmpError decodeDib(const Dib& dib, RgbImage* image, std::string* why);
