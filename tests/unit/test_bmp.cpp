/*
 * Builds small BMP pictures byte by byte in memory, writes them to a temporary directory and
 * checks what readBmpImage makes of them. Little-endian writers feed the header builders, whose
 * results are joined with colour tables and pixel rows, with or without the 14-byte file header.
 * Tables of named cases pair such bytes with the expected RGB or the expected message, and the
 * tests loop over them. Messages are observed through serviceRecord, which outlives a single read,
 * so it has to be cleared before each read whose boxes are counted.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "assets/bmp.h"
#include "recorder.h"
#include "temp_dir.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Appends the low 16 bits, least significant byte first, and drops the rest: 0x1234 becomes 0x34,
// 0x12.
void put16(Bytes* b, uint32_t v) {
    b->push_back(static_cast<uint8_t>(v));
    b->push_back(static_cast<uint8_t>(v >> 8));
}

// Low half first, so that with put16 the whole value is little-endian: 0x12345678 becomes 78 56 34
// 12.
void put32(Bytes* b, uint32_t v) {
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

// The order of the parts is the layout of the file. An empty part adds nothing.
Bytes join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// `size` is what the header claims, and it can only lengthen the result, because the fields take
// 40 bytes whatever it says. A size of 108 adds 68 zero bytes after them; a size of 0 still yields
// 40 bytes, the first four of which claim zero.
Bytes infoHeader(int32_t width, int32_t height, uint16_t bitCount, uint32_t compression = 0,
                 uint32_t colorsUsed = 0, uint32_t size = 40) {
    Bytes b;
    put32(&b, size);
    // The casts keep the two's complement bits: a height of -2 is stored as fe ff ff ff, the mark
    // of a picture whose top row comes first.
    put32(&b, static_cast<uint32_t>(width));
    put32(&b, static_cast<uint32_t>(height));
    put16(&b, 1);
    put16(&b, bitCount);
    put32(&b, compression);
    for (int i = 0; i < 3; ++i) put32(&b, 0);  // image size, resolution
    // Zero stands for the full table of the depth: 256 entries at 8 bits, 16 at 4 bits, 2 at 1
    // bit.
    put32(&b, colorsUsed);
    put32(&b, 0);
    while (b.size() < size) b.push_back(0);
    return b;
}

// Twelve bytes with unsigned 16-bit sides. There is no room for a negative height, a compression
// or a colour count, so the paletted cases that use this header supply a full table for their
// depth.
Bytes coreHeader(uint16_t width, uint16_t height, uint16_t bitCount) {
    Bytes b;
    put32(&b, 12);
    put16(&b, width);
    put16(&b, height);
    put16(&b, 1);
    put16(&b, bitCount);
    return b;
}

// Twelve bytes that follow the 40-byte header when its compression is 3. Each mask marks the bits
// of a pixel that hold one colour: 0xf800 is the upper five of 16.
Bytes masks(uint32_t red, uint32_t green, uint32_t blue) {
    Bytes b;
    put32(&b, red);
    put32(&b, green);
    put32(&b, blue);
    return b;
}

// `header` is everything before the pixels of a DIB.
Bytes withFileHeader(const Bytes& header, const Bytes& pixels, uint32_t gap = 0) {
    Bytes b = {'B', 'M'};
    // The file header is 2 + 4 + 4 + 4 = 14 bytes. Its last field, at bytes 10 to 13, is the
    // offset of the pixels from the start of the file: a bare info header and a gap of 6 give 14 +
    // 40 + 6 = 60.
    put32(&b, static_cast<uint32_t>(14 + header.size() + gap + pixels.size()));
    put32(&b, 0);
    put32(&b, static_cast<uint32_t>(14 + header.size() + gap));
    // The gap is filled with 0xee so that a reader which carried on after the header, instead of
    // following the offset, would return wrong colours. The parentheses matter: braces would make
    // a vector of two bytes.
    return join({b, header, Bytes(gap, 0xee), pixels});
}

// Colour tables: black, white, (10, 20, 30), red, green, blue, stored as
// blue-green-red with a fourth byte (info header) or without (core header).
Bytes colourTable(const Bytes& colours, size_t entrySize, size_t entries) {
    // The table starts out all zero and the copy stops at the shorter of the two lengths, so a
    // small table is cut off and a large one ends in black entries.
    Bytes b(entries * entrySize, 0);
    for (size_t i = 0; i < b.size() && i < colours.size(); ++i) b[i] = colours[i];
    return b;
}

// For example, quadPalette(2) is just black and white in 8 bytes, and quadPalette(256) is 1024
// bytes with black from index 6 on.
Bytes quadPalette(size_t entries) {
    return colourTable(
        {0, 0, 0, 0, 255, 255, 255, 0, 30, 20, 10, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0}, 4,
        entries);
}

Bytes triplePalette(size_t entries) {
    return colourTable({0, 0, 0, 255, 255, 255, 30, 20, 10, 0, 0, 255, 0, 255, 0, 255, 0, 0}, 3,
                       entries);
}

// The test picture is 3 x 2: bottom row white, black, (10, 20, 30); top row
// red, green, blue. Each depth stores it in its own way, bottom row first.
const Bytes PICTURE = {255, 255, 255, 0, 0, 0, 10, 20, 30, 255, 0, 0, 0, 255, 0, 0, 0, 255};
// Rows are padded to a multiple of four bytes: three pixels take 9 bytes, so three zeros follow.
// Bytes run blue, green, red, which is why (10, 20, 30) appears as 30, 20, 10.
const Bytes ROWS24 = {255, 255, 255, 0, 0,   0, 30,  20, 10, 0, 0, 0,
                      0,   0,   255, 0, 255, 0, 255, 0,  0,  0, 0, 0};
const Bytes ROWS24_TOP_DOWN = {0,   0,   255, 0, 255, 0, 255, 0,  0,  0, 0, 0,
                               255, 255, 255, 0, 0,   0, 30,  20, 10, 0, 0, 0};
// Twelve bytes a row need no padding. The fourth byte is 0x80 rather than 0 or 255 so that a
// reader which scaled the colours by it would be noticed: white would come out near 128.
const Bytes ROWS32 = {255, 255, 255, 0x80, 0, 0,   0, 0x80, 30,  20, 10, 0x80,
                      0,   0,   255, 0x80, 0, 255, 0, 0x80, 255, 0,  0,  0x80};
const Bytes ROWS8 = {1, 0, 2, 0, 3, 4, 5, 0};
// Two indexes to a byte, the high half first: 0x10, 0x20 hold 1, 0, 2 and one unused half, then
// two bytes of padding.
const Bytes ROWS4 = {0x10, 0x20, 0, 0, 0x34, 0x50, 0, 0};
// 15-bit colour has no (10, 20, 30): that pixel is blue here.
const Bytes PICTURE16 = {255, 255, 255, 0, 0, 0, 0, 0, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255};
// Little-endian 16-bit pixels with five bits a colour: 0x7fff is white, 0x7c00 red, 0x03e0 green,
// 0x001f blue. A full five bits (31) must widen to 255, not to 31 * 8 = 248.
const Bytes ROWS555 = {0xff, 0x7f, 0, 0, 0x1f, 0, 0, 0, 0x00, 0x7c, 0xe0, 0x03, 0x1f, 0, 0, 0};
// Green has six bits here, so white is 0xffff, red 0xf800 and green 0x07e0.
const Bytes ROWS565 = {0xff, 0xff, 0, 0, 0x1f, 0, 0, 0, 0x00, 0xf8, 0xe0, 0x07, 0x1f, 0, 0, 0};
// Black and white only: bottom row white, black, white; top row the reverse.
const Bytes PICTURE1 = {255, 255, 255, 0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 255, 255, 0, 0, 0};
// The leftmost pixel is the highest bit: 0xa0 begins 101, white, black, white, and 0x40 begins
// 010.
const Bytes ROWS1 = {0xa0, 0, 0, 0, 0x40, 0, 0, 0};
// RLE8: bottom row a run of three (10, 20, 30); top row red, green, blue in
// absolute mode; end of picture.
const Bytes PICTURE_RLE = {10, 20, 30, 10, 20, 30, 10, 20, 30, 255, 0, 0, 0, 255, 0, 0, 0, 255};
// In pairs: 3, 2 repeats index 2 three times; 0, 0 ends the row; 0, 3 announces three literal
// indexes, 3, 4, 5, followed by a zero that keeps the data at an even length; 0, 1 ends the
// picture.
const Bytes RLE8 = {3, 2, 0, 0, 0, 3, 3, 4, 5, 0, 0, 1};
// RLE4: bottom row white, (10, 20, 30), white; top row red, green, blue.
const Bytes PICTURE_RLE4 = {255, 255, 255, 10, 20,  30, 255, 255, 255,
                            255, 0,   0,   0,  255, 0,  0,   0,   255};
// A run alternates the two halves of its byte, so 3, 0x12 gives 1, 2, 1. The three literal indexes
// fit in 0x34, 0x50, already an even length, so no padding byte follows.
const Bytes RLE4 = {3, 0x12, 0, 0, 0, 3, 0x34, 0x50, 0, 1};

struct DecodeCase {
    const char* name;
    Bytes file;
    Bytes rgb;  // bottom row first
};

// Cases without a file header have no stored pixel offset, so the reader must work it out from the
// header, masks and colour table: 40 + 2 * 4 = 48 for the 24-bit picture with two colours. The
// names also become file names, so they must stay unique.
std::vector<DecodeCase> decodeCases() {
    return {
        {"rgb24_info", withFileHeader(infoHeader(3, 2, 24), ROWS24), PICTURE},
        {"rgb24_info_no_file_header", join({infoHeader(3, 2, 24), ROWS24}), PICTURE},
        {"rgb24_core", withFileHeader(coreHeader(3, 2, 24), ROWS24), PICTURE},
        {"rgb24_core_no_file_header", join({coreHeader(3, 2, 24), ROWS24}), PICTURE},
        {"rgb24_top_down", withFileHeader(infoHeader(3, -2, 24), ROWS24_TOP_DOWN), PICTURE},
        {"rgb24_top_down_no_file_header", join({infoHeader(3, -2, 24), ROWS24_TOP_DOWN}), PICTURE},
        {"rgb24_pixels_after_a_gap", withFileHeader(infoHeader(3, 2, 24), ROWS24, /*gap=*/6),
         PICTURE},
        // Above 8 bits a colour table may still sit before the pixels.
        {"rgb24_colour_table_no_file_header",
         join({infoHeader(3, 2, 24, 0, 2), quadPalette(2), ROWS24}), PICTURE},
        // The alpha byte is not premultiplied into the colour.
        {"rgb32_info", withFileHeader(infoHeader(3, 2, 32), ROWS32), PICTURE},
        {"rgb32_bitfields_no_file_header",
         join({infoHeader(3, 2, 32, 3), masks(0xff0000, 0xff00, 0xff), ROWS32}), PICTURE},
        {"rgb555_info", withFileHeader(infoHeader(3, 2, 16), ROWS555), PICTURE16},
        {"rgb555_info_no_file_header", join({infoHeader(3, 2, 16), ROWS555}), PICTURE16},
        {"rgb565_bitfields",
         withFileHeader(join({infoHeader(3, 2, 16, 3), masks(0xf800, 0x7e0, 0x1f)}), ROWS565),
         PICTURE16},
        {"rgb565_bitfields_no_file_header",
         join({infoHeader(3, 2, 16, 3), masks(0xf800, 0x7e0, 0x1f), ROWS565}), PICTURE16},
        {"pal8_info", withFileHeader(join({infoHeader(3, 2, 8, 0, 6), quadPalette(6)}), ROWS8),
         PICTURE},
        {"pal8_info_no_file_header", join({infoHeader(3, 2, 8, 0, 6), quadPalette(6), ROWS8}),
         PICTURE},
        {"pal8_full_table_no_file_header", join({infoHeader(3, 2, 8), quadPalette(256), ROWS8}),
         PICTURE},
        {"pal8_core", withFileHeader(join({coreHeader(3, 2, 8), triplePalette(256)}), ROWS8),
         PICTURE},
        {"pal8_core_no_file_header", join({coreHeader(3, 2, 8), triplePalette(256), ROWS8}),
         PICTURE},
        {"pal4_info", withFileHeader(join({infoHeader(3, 2, 4, 0, 6), quadPalette(6)}), ROWS4),
         PICTURE},
        {"pal4_full_table_no_file_header", join({infoHeader(3, 2, 4), quadPalette(16), ROWS4}),
         PICTURE},
        {"pal4_core_no_file_header", join({coreHeader(3, 2, 4), triplePalette(16), ROWS4}),
         PICTURE},
        {"mono1_info", withFileHeader(join({infoHeader(3, 2, 1), quadPalette(2)}), ROWS1),
         PICTURE1},
        {"mono1_core_no_file_header", join({coreHeader(3, 2, 1), triplePalette(2), ROWS1}),
         PICTURE1},
        {"rle8", withFileHeader(join({infoHeader(3, 2, 8, 1, 6), quadPalette(6)}), RLE8),
         PICTURE_RLE},
        {"rle8_no_file_header", join({infoHeader(3, 2, 8, 1, 6), quadPalette(6), RLE8}),
         PICTURE_RLE},
        {"rle4", withFileHeader(join({infoHeader(3, 2, 4, 2, 6), quadPalette(6)}), RLE4),
         PICTURE_RLE4},
    };
}

// Built from iterators, so zero bytes in the picture do not end the string.
std::string asString(const Bytes& b) {
    return std::string(b.begin(), b.end());
}

// A new fixture object is made for each test, so each one gets its own `dir` and starts with a
// cleared record.
class BmpReader : public ::testing::Test {
protected:
    void SetUp() override { resetServiceRecord(); }
    TempDir dir;
};

// The 3 x 2 test picture, read without a message.
void expectReadsThePicture(const std::string& path, const Bytes& rgb) {
    // Callers run this in a loop, and a box left by an earlier case would fail the check for an
    // empty list.
    resetServiceRecord();
    RgbImage image;
    // A failed ASSERT returns from this helper only, so the caller's loop still goes on to the
    // next case.
    ASSERT_TRUE(readBmpImage(path.c_str(), &image));
    EXPECT_TRUE(serviceRecord.boxes.empty());
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.pixels, rgb);
}

TEST_F(BmpReader, DecodesEveryHeaderAndDepthToBottomFirstRgb) {
    for (const DecodeCase& c : decodeCases()) {
        SCOPED_TRACE(c.name);
        expectReadsThePicture(dir.write(std::string(c.name) + ".bmp", asString(c.file)), c.rgb);
    }
}

// Written by ImageMagick from the same 3 x 2 picture (the black and white
// one for the 1-bit file), so the reader is not only checked against files
// built by this test.
TEST_F(BmpReader, DecodesFilesFromAnotherEncoder) {
    // The references point to constants at namespace scope, which outlive the array.
    const struct {
        const char* file;
        const Bytes& rgb;
    } cases[] = {
        {"rgb24_info.bmp", PICTURE}, {"rgb24_core.bmp", PICTURE}, {"pal4_info.bmp", PICTURE},
        {"pal4_core.bmp", PICTURE},  {"rle8_info.bmp", PICTURE},  {"mono1_info.bmp", PICTURE1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        expectReadsThePicture(std::string(QUORVEX_FIXTURES_DIR) + "/bmp/" + c.file, c.rgb);
    }
}

TEST_F(BmpReader, AcceptsTheLongestSideItAllows) {
    const struct { int32_t width, height; } sizes[] = {{16384, 1}, {1, 16384}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.width);
        resetServiceRecord();
        // Rounds the row up to a multiple of four: a width of 1 needs 3 bytes and gets 4, while
        // 16384 needs 49152 and gets no padding.
        size_t rowBytes = (static_cast<size_t>(size.width) * 3 + 3) / 4 * 4;
        // Padding has the same value as the pixels, so a reader that failed to skip it shows up
        // through the size of the result, not through its colours.
        Bytes rows(rowBytes * size.height, 0x40);
        std::string path = dir.write(
            "long.bmp", asString(withFileHeader(infoHeader(size.width, size.height, 24), rows)));
        RgbImage image;
        ASSERT_TRUE(readBmpImage(path.c_str(), &image));
        EXPECT_TRUE(serviceRecord.boxes.empty());
        EXPECT_EQ(image.width, size.width);
        EXPECT_EQ(image.height, size.height);
        EXPECT_EQ(image.pixels, Bytes(static_cast<size_t>(size.width) * size.height * 3, 0x40));
    }
}

// The texts are compared whole. UNKNOWN is for a header that is not recognised, CONVERSION for a
// known header whose contents cannot be used, and MEMORY for sides or pixel counts over the
// limits, with no allocation having to fail.
const char* const UNKNOWN = "Unknown DIB file format.";
const char* const CONVERSION = "Image file conversion error.";
const char* const MEMORY = "Out of memory.";

struct FailureCase {
    const char* name;
    Bytes file;
    const char* message;
};

// `missing` must not exceed the size of `b`, or the end iterator would lie before the beginning.
Bytes truncated(const Bytes& b, size_t missing) {
    return Bytes(b.begin(), b.end() - static_cast<std::ptrdiff_t>(missing));
}

// The expected messages also fix the order of the checks. A picture of 8000 x 8000 is 64000000
// pixels, under the limit of 67108864, so it fails on its missing rows with CONVERSION. One of
// 16384 x 16384 lacks rows too, but must be refused for its size first, with MEMORY. Likewise, the
// info header cut to 20 bytes still has its size field, so it counts as known and gives
// CONVERSION.
std::vector<FailureCase> failureCases() {
    Bytes rle8Header = join({infoHeader(3, 2, 8, 1, 6), quadPalette(6)});
    return {
        {"only_the_magic", {'B', 'M'}, UNKNOWN},
        {"plain_text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, UNKNOWN},
        {"v4_header", withFileHeader(infoHeader(3, 2, 24, 0, 0, 108), ROWS24), UNKNOWN},
        {"v4_header_no_file_header", join({infoHeader(3, 2, 24, 0, 0, 108), ROWS24}), UNKNOWN},
        {"os2_v2_header", withFileHeader(infoHeader(3, 2, 24, 0, 0, 64), ROWS24), UNKNOWN},
        {"zero_header_size", withFileHeader(infoHeader(3, 2, 24, 0, 0, 0), ROWS24), UNKNOWN},
        {"info_header_cut_short", truncated(withFileHeader(infoHeader(3, 2, 24), {}), 20),
         CONVERSION},
        {"pixels_cut_short", truncated(withFileHeader(infoHeader(3, 2, 24), ROWS24), 5),
         CONVERSION},
        {"pixels_cut_short_no_file_header", truncated(join({infoHeader(3, 2, 24), ROWS24}), 1),
         CONVERSION},
        {"colour_table_cut_short", truncated(join({infoHeader(3, 2, 8, 0, 6), quadPalette(6)}), 9),
         CONVERSION},
        {"zero_width", withFileHeader(infoHeader(0, 2, 24), ROWS24), CONVERSION},
        {"zero_height", withFileHeader(infoHeader(3, 0, 24), ROWS24), CONVERSION},
        {"negative_width", withFileHeader(infoHeader(-3, 2, 24), ROWS24), CONVERSION},
        {"depth_0", withFileHeader(infoHeader(3, 2, 0), ROWS24), CONVERSION},
        {"depth_2", withFileHeader(join({infoHeader(3, 2, 2), quadPalette(4)}), ROWS8), CONVERSION},
        {"depth_7", withFileHeader(infoHeader(3, 2, 7), ROWS24), CONVERSION},
        {"jpeg_compression", withFileHeader(infoHeader(3, 2, 24, 4), ROWS24), CONVERSION},
        {"rle8_on_24_bits", withFileHeader(infoHeader(3, 2, 24, 1), RLE8), CONVERSION},
        {"rle8_top_down", withFileHeader(join({infoHeader(3, -2, 8, 1, 6), quadPalette(6)}), RLE8),
         CONVERSION},
        {"bitfields_on_8_bits",
         withFileHeader(join({infoHeader(3, 2, 8, 3, 6), quadPalette(6)}), ROWS8), CONVERSION},
        {"more_colours_than_the_depth_has",
         join({infoHeader(3, 2, 8, 0, 300), quadPalette(300), ROWS8}), CONVERSION},
        {"huge_colour_count_no_file_header", join({infoHeader(3, 2, 24, 0, 0xffffffff), ROWS24}),
         CONVERSION},
        {"pixel_offset_past_the_end",
         [] {
             Bytes b = withFileHeader(infoHeader(3, 2, 24), ROWS24);
             // Overwrites the pixel offset, 54 until now, with 0x7fffffff, low byte first.
             b[10] = 0xff, b[11] = 0xff, b[12] = 0xff, b[13] = 0x7f;
             return b;
         }(),
         CONVERSION},
        {"rle8_without_an_end", withFileHeader(rle8Header, {3, 1}), CONVERSION},
        // Sizes the file cannot back: refused before anything is allocated.
        {"large_picture_in_a_small_file", withFileHeader(infoHeader(8000, 8000, 24), ROWS24),
         CONVERSION},
        {"large_rle_picture_in_a_small_file",
         withFileHeader(join({infoHeader(4000, 4000, 8, 1, 6), quadPalette(6)}), {0, 1}),
         CONVERSION},
        {"width_past_the_limit", withFileHeader(infoHeader(100000, 1, 24), ROWS24), MEMORY},
        {"most_negative_height", withFileHeader(infoHeader(3, INT32_MIN, 24), ROWS24), MEMORY},
        {"both_sides_at_the_maximum", withFileHeader(infoHeader(INT32_MAX, INT32_MAX, 32), ROWS32),
         MEMORY},
        {"too_many_pixels", withFileHeader(infoHeader(16384, 16384, 24), ROWS24), MEMORY},
        {"too_many_pixels_rle",
         withFileHeader(join({infoHeader(16384, 16384, 8, 1, 6), quadPalette(6)}), RLE8), MEMORY},
    };
}

TEST_F(BmpReader, EveryMalformedFileEndsInExactlyOneMessage) {
    for (const FailureCase& c : failureCases()) {
        SCOPED_TRACE(c.name);
        resetServiceRecord();
        std::string path = dir.write(std::string(c.name) + ".bmp", asString(c.file));
        RgbImage image;
        EXPECT_FALSE(readBmpImage(path.c_str(), &image));
        // Stops the test before the lines below index a box that does not exist.
        ASSERT_EQ(serviceRecord.boxes.size(), 1u);
        EXPECT_EQ(serviceRecord.boxes[0].caption, "Error");
        EXPECT_EQ(serviceRecord.boxes[0].text, c.message);
    }
}

// SetUp has cleared the record and there is a single read here, so no further reset is needed.
TEST_F(BmpReader, AHeaderFromAnotherEncoderItDoesNotKnowIsUnknown) {
    std::string path = std::string(QUORVEX_FIXTURES_DIR) + "/bmp/rgb565_v5.bmp";
    RgbImage image;
    EXPECT_FALSE(readBmpImage(path.c_str(), &image));
    ASSERT_EQ(serviceRecord.boxes.size(), 1u);
    EXPECT_EQ(serviceRecord.boxes[0].text, UNKNOWN);
}

TEST_F(BmpReader, AFileThatCannotBeOpenedNamesItsPath) {
    dir.write("empty.bmp", "");
    // Written for the sake of its parent: it makes `folder` exist as a directory, which is then
    // opened as if it were a picture.
    dir.write("folder/inside.bmp", asString(withFileHeader(infoHeader(3, 2, 24), ROWS24)));
#ifndef _WIN32
    // The cases below use relative names, so the working directory must be the one `dir` writes
    // to. Mode 0600 lets the owner read the FIFO, so a refusal comes from its type and not from
    // its permissions.
    ASSERT_EQ(mkfifo("fifo.bmp", 0600), 0);
#endif
    // The path goes into the text as it is, never as a format. A FIFO or a
    // device is refused at once instead of waiting for a writer or reading
    // without end.
    const struct {
        const char* path;
        const char* why;  // on standard error
    } cases[] = {
        {"missing.bmp", "No such file or directory"},
        {"no such %s %n %d.bmp", "No such file or directory"},
        {"empty.bmp", "The file is empty"},
        {"folder", "Not a regular file"},
#ifndef _WIN32
        {"fifo.bmp", "Not a regular file"},
#endif
        {DEVICE_PATH, "Not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        resetServiceRecord();
        RgbImage image;
        EXPECT_FALSE(readBmpImage(c.path, &image));
        ASSERT_EQ(serviceRecord.boxes.size(), 1u);
        EXPECT_EQ(serviceRecord.boxes[0].caption, "Error");
        // The two outputs differ after the path: the box text ends in a full stop and a newline,
        // the detail goes on with the reason. For `folder` the detail is "Failed to open DIB file
        // folder. Not a regular file."
        EXPECT_EQ(serviceRecord.boxes[0].text,
                  "Failed to open DIB file " + std::string(c.path) + ".\n");
        EXPECT_EQ(serviceRecord.boxes[0].detail,
                  "Failed to open DIB file " + std::string(c.path) + ". " + c.why + ".");
    }
}

// The box keeps its fixed text; standard error names the file and says what
// is wrong, so that a player can tell a picture too large from memory running out.
TEST_F(BmpReader, StandardErrorNamesTheFileAndWhatIsWrongWithIt) {
    // `text` is expected in the box and `why` only in the detail. In the index case the palette
    // holds colours 0 and 1, and the third pixel of ROWS8 is 2, the first index out of range.
    const struct {
        const char* name;
        Bytes file;
        const char* text;
        const char* why;
    } cases[] = {
        {"v4.bmp", withFileHeader(infoHeader(3, 2, 24, 0, 0, 108), ROWS24), UNKNOWN,
         "An information header of 108 bytes (only 12 and 40 are read)"},
        {"wide.bmp", withFileHeader(infoHeader(100000, 1, 24), ROWS24), MEMORY,
         "The picture is too large: 100000 x 1 pixels, at most 16384 a side and 67108864 in all"},
        {"square.bmp", withFileHeader(infoHeader(16384, 16384, 24), ROWS24), MEMORY,
         "The picture is too large: 16384 x 16384 pixels, at most 16384 a side and 67108864 in "
         "all"},
        {"short.bmp", truncated(withFileHeader(infoHeader(3, 2, 24), ROWS24), 5), CONVERSION,
         "The file ends before the last row of pixels"},
        {"depth.bmp", withFileHeader(infoHeader(3, 2, 7), ROWS24), CONVERSION,
         "Depth 7 with compression 0"},
        {"index.bmp", withFileHeader(join({infoHeader(3, 2, 8, 0, 2), quadPalette(2)}), ROWS8),
         CONVERSION, "A pixel of colour 2 in a palette of 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetServiceRecord();
        std::string path = dir.write(c.name, asString(c.file));
        RgbImage image;
        EXPECT_FALSE(readBmpImage(path.c_str(), &image));
        ASSERT_EQ(serviceRecord.boxes.size(), 1u);
        EXPECT_EQ(serviceRecord.boxes[0].text, c.text);
        // Unlike the message for a file that cannot be opened, the fixed text has no path in it,
        // so the detail puts the path in front: path, colon, text, reason, full stop.
        EXPECT_EQ(serviceRecord.boxes[0].detail, path + ": " + c.text + " " + c.why + ".");
    }
}

}  // namespace
