#include "assets/bmp.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "assets/bmp_dib.h"
#include "assets/little_endian.h"
#include "platform/files.h"
#include "platform/services.h"

namespace {

// Every size below is checked against these before anything is allocated, so
// a hostile header can neither overflow the arithmetic nor ask for gigabytes.
constexpr int64_t MAX_SIDE = 16384;
constexpr int64_t MAX_PIXELS = int64_t{1} << 26;
// RLE data may describe more pixels than it has bytes (long runs, skips, an
// early end), but a few bytes must not stand for an enormous picture.
constexpr int64_t RLE_PIXELS_ALWAYS_ALLOWED = int64_t{1} << 20;
constexpr int64_t RLE_PIXELS_PER_BYTE = 256;

constexpr int64_t FILE_HEADER_SIZE = 14;
constexpr int64_t CORE_HEADER_SIZE = 12;
constexpr int64_t INFO_HEADER_SIZE = 40;
constexpr int64_t BITFIELD_MASKS_SIZE = 12;
constexpr int64_t MAX_HEADER_BYTES =
    FILE_HEADER_SIZE + INFO_HEADER_SIZE + BITFIELD_MASKS_SIZE + 256 * 4;

bool isSupportedDepth(uint32_t bitCount) {
    return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 ||
           bitCount == 32;
}

bool isValidCompression(uint32_t compression, uint32_t bitCount, bool topDown) {
    switch (compression) {
        case BI_RGB:
            return true;
        case BI_RLE8:
            return bitCount == 8 && !topDown;
        case BI_RLE4:
            return bitCount == 4 && !topDown;
        case BI_BITFIELDS:
            return bitCount == 16 || bitCount == 32;
        default:
            return false;
    }
}

struct Layout {
    int64_t infoStart;    // where the information header starts in the file
    int64_t headerBytes;  // information header, masks and colour table
    int64_t pixelOffset;  // where the pixel data starts in the file
    int64_t pixelBytes;   // how much of it the decoder gets
};

// Works out from the first bytes of the file where everything is and whether
// it can be decoded safely.
BmpError parseLayout(const uint8_t* prefix, int64_t prefixSize, int64_t fileSize, Dib* dib,
                     Layout* layout, std::string* why) {
    // A DIB without its file header starts with the header size, which is
    // never "BM".
    bool hasFileHeader = prefixSize >= 2 && prefix[0] == 'B' && prefix[1] == 'M';
    int64_t infoStart = hasFileHeader ? FILE_HEADER_SIZE : 0;
    if (prefixSize < infoStart + 4) {
        *why = "The file ends before its information header";
        return BmpError::Format;
    }
    const uint8_t* info = prefix + infoStart;
    int64_t infoSize = readLe32(info);
    if (infoSize != CORE_HEADER_SIZE && infoSize != INFO_HEADER_SIZE) {
        *why = "An information header of " + std::to_string(infoSize) +
               " bytes (only 12 and 40 are read)";
        return BmpError::Format;
    }
    if (prefixSize < infoStart + infoSize) {
        *why = "The file ends inside its information header";
        return BmpError::Conversion;
    }

    int64_t width, height;
    uint32_t bitCount, compression = BI_RGB, colorsUsed = 0;
    int64_t paletteEntrySize;
    if (infoSize == CORE_HEADER_SIZE) {
        width = readLe16(info + 4);
        height = readLe16(info + 6);
        bitCount = readLe16(info + 10);
        paletteEntrySize = 3;
    } else {
        width = static_cast<int32_t>(readLe32(info + 4));
        height = static_cast<int32_t>(readLe32(info + 8));
        bitCount = readLe16(info + 14);
        compression = readLe32(info + 16);
        colorsUsed = readLe32(info + 32);
        paletteEntrySize = 4;
    }
    bool topDown = height < 0;
    if (topDown) height = -height;
    std::string size = std::to_string(width) + " x " + std::to_string(height) + " pixels";
    if (width <= 0 || height == 0) {
        *why = "A picture of " + size;
        return BmpError::Conversion;
    }
    if (width > MAX_SIDE || height > MAX_SIDE || width * height > MAX_PIXELS) {
        *why = "The picture is too large: " + size + ", at most " + std::to_string(MAX_SIDE) +
               " a side and " + std::to_string(MAX_PIXELS) + " in all";
        return BmpError::Memory;
    }
    if (!isSupportedDepth(bitCount) || !isValidCompression(compression, bitCount, topDown)) {
        *why = "Depth " + std::to_string(bitCount) + " with compression " +
               std::to_string(compression) + (topDown ? ", rows top first" : "");
        return BmpError::Conversion;
    }

    int64_t maskBytes = compression == BI_BITFIELDS ? BITFIELD_MASKS_SIZE : 0;
    int64_t colors = colorsUsed;
    if (bitCount <= 8) {
        int64_t maxColors = int64_t{1} << bitCount;
        if (colors > maxColors) {
            *why = "A palette of " + std::to_string(colors) + " colours at depth " +
                   std::to_string(bitCount);
            return BmpError::Conversion;
        }
        if (colors == 0) colors = maxColors;
    }
    int64_t tableBytes = colors * paletteEntrySize;
    // Above 8 bits a colour table is only a hint that the decoder skips.
    int64_t headerBytes = infoSize + maskBytes + (bitCount <= 8 ? tableBytes : 0);
    if (infoStart + headerBytes > fileSize) {
        *why = "The file ends inside its colour masks or colour table";
        return BmpError::Conversion;
    }

    int64_t pixelOffset =
        hasFileHeader ? int64_t{readLe32(prefix + 10)} : infoSize + maskBytes + tableBytes;
    if (pixelOffset > fileSize) {
        *why = "The pixels would start past the end of the file";
        return BmpError::Conversion;
    }
    int64_t available = fileSize - pixelOffset;
    int64_t pixels = width * height;
    int64_t pixelBytes;
    if (compression == BI_RLE8 || compression == BI_RLE4) {
        if (pixels > RLE_PIXELS_ALWAYS_ALLOWED && pixels > available * RLE_PIXELS_PER_BYTE) {
            *why = "Too few bytes of RLE data for " + size;
            return BmpError::Conversion;
        }
        // Two bytes a pixel, an end of line a row and an end of picture are the
        // most a sane encoder writes; nothing past that is needed.
        int64_t mostNeeded = 2 * pixels + 2 * height + 64;
        pixelBytes = available < mostNeeded ? available : mostNeeded;
    } else {
        int64_t rowBytes = (width * bitCount + 31) / 32 * 4;
        pixelBytes = rowBytes * height;
        if (pixelBytes > available) {
            *why = "The file ends before the last row of pixels";
            return BmpError::Conversion;
        }
    }

    dib->headerSize = static_cast<uint32_t>(infoSize);
    dib->width = static_cast<int32_t>(width);
    dib->height = static_cast<int32_t>(height);
    dib->topDown = topDown;
    dib->bitCount = bitCount;
    dib->compression = compression;
    dib->colorsUsed = colorsUsed;
    *layout = {infoStart, headerBytes, pixelOffset, pixelBytes};
    return BmpError::None;
}

bool readAt(FILE* file, int64_t offset, uint8_t* out, int64_t size) {
    if (size == 0) return true;
    if (fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
    return std::fread(out, 1, static_cast<size_t>(size), file) == static_cast<size_t>(size);
}

// Whether resizing to `size` bytes worked; a failed allocation is a message, not an end.
bool resizeBytes(std::vector<uint8_t>* bytes, size_t size) {
    try {
        bytes->resize(size);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

struct Rgb {
    uint8_t r, g, b;
};

// Indices past the palette's colours stand for black.
struct Palette {
    Rgb colors[256] = {};
    uint32_t count = 0;
};

Palette readPalette(const Dib& dib) {
    Palette palette;
    uint32_t maxColors = 1u << dib.bitCount;
    palette.count = dib.colorsUsed != 0 ? dib.colorsUsed : maxColors;
    size_t entrySize = dib.headerSize == CORE_HEADER_SIZE ? 3 : 4;
    const uint8_t* table = dib.header.data() + dib.headerSize;
    for (uint32_t i = 0; i < palette.count; ++i) {
        const uint8_t* entry = table + i * entrySize;
        palette.colors[i] = {entry[2], entry[1], entry[0]};
    }
    return palette;
}

// A channel of `bits` bits widened to 8, 0 and the top value kept at 0 and 255.
uint8_t widen(uint32_t value, int bits) {
    uint32_t top = (1u << bits) - 1;
    return static_cast<uint8_t>(value * 255 / top);
}

// A packed pixel layout: where each channel sits and how wide it is.
struct Channels {
    int redShift, redBits, greenShift, greenBits, blueShift, blueBits;
};

constexpr Channels RGB555 = {10, 5, 5, 5, 0, 5};
constexpr Channels BGR555 = {0, 5, 5, 5, 10, 5};
constexpr Channels RGB565 = {11, 5, 5, 6, 0, 5};
constexpr Channels BGR565 = {0, 5, 5, 6, 11, 5};
constexpr Channels XRGB8888 = {16, 8, 8, 8, 0, 8};
constexpr Channels XBGR8888 = {0, 8, 8, 8, 16, 8};
constexpr Channels BGRX8888 = {8, 8, 16, 8, 24, 8};
constexpr Channels RGBX8888 = {24, 8, 16, 8, 8, 8};

// The colour masks read are those of a few known layouts; a red mask of 0
// stands for the usual layout of the depth.
bool channelsOf(const Dib& dib, Channels* channels) {
    if (dib.compression != BI_BITFIELDS) {
        *channels = dib.bitCount == 16 ? RGB555 : XRGB8888;
        return true;
    }
    const uint8_t* masks = dib.header.data() + dib.headerSize;
    uint32_t red = readLe32(masks), green = readLe32(masks + 4), blue = readLe32(masks + 8);
    if (red == 0) {
        *channels = dib.bitCount == 16 ? RGB565 : XRGB8888;
        return true;
    }
    struct Known {
        uint32_t bitCount, red, green, blue;
        Channels channels;
    };
    static const Known known[] = {
        {16, 0xf800, 0x07e0, 0x001f, RGB565},
        // Read as 5-6-5 too, as the game's pictures always have been.
        {16, 0x003f, 0x07c0, 0xf800, RGB565},
        {16, 0x7c00, 0x03e0, 0x001f, RGB555},
        {16, 0x001f, 0x03e0, 0x7c00, BGR555},
        {16, 0x001f, 0x07e0, 0xf800, BGR565},
        {32, 0x00ff0000, 0x0000ff00, 0x000000ff, XRGB8888},
        {32, 0x000000ff, 0x0000ff00, 0x00ff0000, XBGR8888},
        {32, 0x0000ff00, 0x00ff0000, 0xff000000, BGRX8888},
        {32, 0xff000000, 0x00ff0000, 0x0000ff00, RGBX8888},
    };
    for (const Known& k : known) {
        if (k.bitCount == dib.bitCount && k.red == red && k.green == green && k.blue == blue) {
            *channels = k.channels;
            return true;
        }
    }
    return false;
}

Rgb unpack(uint32_t pixel, const Channels& c) {
    auto channel = [pixel](int shift, int bits) {
        return widen((pixel >> shift) & ((1u << bits) - 1), bits);
    };
    return {channel(c.redShift, c.redBits), channel(c.greenShift, c.greenBits),
            channel(c.blueShift, c.blueBits)};
}

void put(uint8_t* out, Rgb color) {
    out[0] = color.r;
    out[1] = color.g;
    out[2] = color.b;
}

// Expands RLE data into one palette index a pixel, rows top first, each
// `stride` bytes long. Runs go on past the end of a row into the row next to
// it in memory, and moves may leave the picture; whatever falls outside it is
// dropped. Pixels the data never reaches keep index 0.
bool expandRle(const Dib& dib, std::vector<uint8_t>* indices, int64_t stride) {
    bool rle8 = dib.compression == BI_RLE8;
    int64_t size = static_cast<int64_t>(indices->size());
    int64_t row = size - stride;  // the bottom row comes first
    int64_t column = 0;
    auto copy = [&](uint8_t index) {
        int64_t at = row + column++;
        if (at >= 0 && at < size) (*indices)[static_cast<size_t>(at)] = index;
    };
    const uint8_t* data = dib.pixels.data();
    size_t length = dib.pixels.size(), at = 0;
    auto next = [&](uint8_t* byte) {
        if (at >= length) return false;
        *byte = data[at++];
        return true;
    };
    for (;;) {
        uint8_t count = 0, value = 0;
        if (!next(&count)) return false;
        if (count != 0) {
            if (!next(&value)) return false;
            for (int i = 0; i < count; ++i) {
                copy(rle8 ? value : (i % 2 == 0 ? value >> 4 : value & 0x0f));
            }
            continue;
        }
        if (!next(&count)) return false;
        switch (count) {
            case 0:  // end of line
                column = 0;
                row -= stride;
                break;
            case 1:  // end of picture
                return true;
            case 2:  // move right and up
                if (!next(&value)) return false;
                column += value;
                if (!next(&value)) return false;
                row -= value * stride;
                break;
            default: {  // `count` pixels stored as they are, padded to 16 bits
                int bytes = rle8 ? count : (count + 1) / 2;
                for (int i = 0; i < count; ++i) {
                    if (rle8 || i % 2 == 0) {
                        if (!next(&value)) return false;
                    }
                    copy(rle8 ? value : (i % 2 == 0 ? value >> 4 : value & 0x0f));
                }
                if (bytes % 2 == 1 && !next(&value)) return false;
                break;
            }
        }
    }
}

}  // namespace

BmpError loadDib(const char* path, Dib* dib, std::string* why) {
    FILE* file = openRegularFile(path);
    if (!file) {
        // openRegularFile refuses a FIFO, a device or a folder with EINVAL.
        *why = errno == EINVAL ? "Not a regular file" : std::strerror(errno);
        return BmpError::Open;
    }
    struct stat info;
    if (fstat(fileno(file), &info) != 0 || info.st_size <= 0) {
        *why = "The file is empty";
        std::fclose(file);
        return BmpError::Open;
    }
    int64_t fileSize = info.st_size;
    uint8_t prefix[MAX_HEADER_BYTES];
    int64_t prefixSize = fileSize < MAX_HEADER_BYTES ? fileSize : MAX_HEADER_BYTES;
    Layout layout{};
    BmpError error = BmpError::None;
    if (!readAt(file, 0, prefix, prefixSize)) {
        *why = "The file cannot be read";
        error = BmpError::Open;
    }
    if (error == BmpError::None) {
        error = parseLayout(prefix, prefixSize, fileSize, dib, &layout, why);
    }
    if (error == BmpError::None) {
        dib->header.assign(prefix + layout.infoStart,
                           prefix + layout.infoStart + layout.headerBytes);
        if (!resizeBytes(&dib->pixels, static_cast<size_t>(layout.pixelBytes))) {
            *why = "No memory for the pixels";
            error = BmpError::Memory;
        } else if (!readAt(file, layout.pixelOffset, dib->pixels.data(), layout.pixelBytes)) {
            *why = "The file cannot be read";
            error = BmpError::Open;
        }
    }
    std::fclose(file);
    return error;
}

BmpError decodeDib(const Dib& dib, RgbImage* image, std::string* why) {
    size_t width = static_cast<size_t>(dib.width), height = static_cast<size_t>(dib.height);
    std::vector<uint8_t> rgb;
    if (!resizeBytes(&rgb, width * height * 3)) {
        *why = "No memory for the picture";
        return BmpError::Memory;
    }
    // Rows as the file stores them, bottom row first unless `topDown`.
    auto outputRow = [&](size_t fileRow) {
        size_t row = dib.topDown ? height - 1 - fileRow : fileRow;
        return rgb.data() + row * width * 3;
    };

    if (dib.bitCount <= 8) {
        Palette palette = readPalette(dib);
        if (dib.compression == BI_RLE8 || dib.compression == BI_RLE4) {
            int64_t stride = (dib.width + 3) / 4 * 4;
            std::vector<uint8_t> indices;
            if (!resizeBytes(&indices, static_cast<size_t>(stride) * height)) {
                *why = "No memory for the picture";
                return BmpError::Memory;
            }
            if (!expandRle(dib, &indices, stride)) {
                *why = "The RLE data ends before its end-of-picture mark";
                return BmpError::Conversion;
            }
            for (size_t y = 0; y < height; ++y) {
                const uint8_t* in = &indices[(height - 1 - y) * static_cast<size_t>(stride)];
                uint8_t* out = outputRow(y);
                for (size_t x = 0; x < width; ++x) {
                    Rgb black = {0, 0, 0};
                    put(out + 3 * x, in[x] < palette.count ? palette.colors[in[x]] : black);
                }
            }
        } else {
            size_t rowBytes = (width * dib.bitCount + 31) / 32 * 4;
            int perByte = 8 / static_cast<int>(dib.bitCount);
            for (size_t y = 0; y < height; ++y) {
                const uint8_t* in = &dib.pixels[y * rowBytes];
                uint8_t* out = outputRow(y);
                for (size_t x = 0; x < width; ++x) {
                    int shift =
                        8 - static_cast<int>(dib.bitCount) * (1 + static_cast<int>(x) % perByte);
                    uint32_t index = (in[x / perByte] >> shift) & ((1u << dib.bitCount) - 1);
                    if (index >= palette.count) {
                        *why = "A pixel of colour " + std::to_string(index) + " in a palette of " +
                               std::to_string(palette.count);
                        return BmpError::Conversion;
                    }
                    put(out + 3 * x, palette.colors[index]);
                }
            }
        }
    } else if (dib.bitCount == 24) {
        size_t rowBytes = (width * 3 + 3) / 4 * 4;
        for (size_t y = 0; y < height; ++y) {
            const uint8_t* in = &dib.pixels[y * rowBytes];
            uint8_t* out = outputRow(y);
            for (size_t x = 0; x < width; ++x)
                put(out + 3 * x, {in[3 * x + 2], in[3 * x + 1], in[3 * x]});
        }
    } else {
        Channels channels;
        if (!channelsOf(dib, &channels)) {
            *why = "Colour masks of an unknown layout";
            return BmpError::Conversion;
        }
        size_t bytesPerPixel = dib.bitCount / 8;
        size_t rowBytes = (width * bytesPerPixel + 3) / 4 * 4;
        for (size_t y = 0; y < height; ++y) {
            const uint8_t* in = &dib.pixels[y * rowBytes];
            uint8_t* out = outputRow(y);
            for (size_t x = 0; x < width; ++x) {
                const uint8_t* p = in + x * bytesPerPixel;
                uint32_t pixel = bytesPerPixel == 2 ? readLe16(p) : readLe32(p);
                put(out + 3 * x, unpack(pixel, channels));
            }
        }
    }
    image->width = dib.width;
    image->height = dib.height;
    image->pixels = std::move(rgb);
    return BmpError::None;
}

bool readBmpImage(const char* path, RgbImage* image) {
    if (!path) path = "";
    Dib dib;
    std::string why;
    BmpError error = loadDib(path, &dib, &why);
    if (error == BmpError::None) error = decodeDib(dib, image, &why);
    if (error == BmpError::None) return true;
    // The box keeps its fixed texts; standard error also names the file and
    // says what is wrong with it.
    if (error == BmpError::Open) {
        reportBmpOpenFailure(path, why.c_str());
        return false;
    }
    const char* text = error == BmpError::Format       ? "Unknown DIB file format."
                       : error == BmpError::Conversion ? "Image file conversion error."
                                                       : "Out of memory.";
    std::string detail = std::string(path) + ": " + text + " " + why + ".";
    reportFault("Error", text, detail.c_str());
    return false;
}

void reportBmpOpenFailure(const char* path, const char* why) {
    // The path is data, never a format.
    std::string text = "Failed to open DIB file " + std::string(path) + ".\n";
    std::string detail = "Failed to open DIB file " + std::string(path) + ". " + why + ".";
    reportFault("Error", text.c_str(), detail.c_str());
}
