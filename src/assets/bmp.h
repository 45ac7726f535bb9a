#pragma once
#include <cstdint>
#include <vector>

// A decoded picture: 24-bit RGB, rows packed without gaps, bottom row first.
struct RgbImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
};

// Reads a BMP file (with or without its 14-byte file header; 12- or 40-byte
// information header). On failure shows one of the reader's four messages
// (caption "Error") and returns false.
bool readBmpImage(const char* path, RgbImage* image);
// The reader's message for a file it cannot open, `why` on standard error.
void reportBmpOpenFailure(const char* path, const char* why);
