#include "platform/bmp.h"

#include <SDL.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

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

constexpr uint32_t BI_RGB = 0;
constexpr uint32_t BI_RLE8 = 1;
constexpr uint32_t BI_RLE4 = 2;
constexpr uint32_t BI_BITFIELDS = 3;

enum class BmpError { None, Open, Format, Conversion, Memory };

struct DibLayout {
    int64_t infoStart;    // where the information header starts in the file
    int64_t headerBytes;  // information header, masks and colour table the decoder reads
    int64_t pixelOffset;  // where the pixel data starts in the file
    int64_t pixelBytes;   // how much of it the decoder gets
    int64_t width;
    int64_t height;  // always positive
};

uint32_t readLe16(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8;
}

uint32_t readLe32(const uint8_t* p) {
    return readLe16(p) | readLe16(p + 2) << 16;
}

void writeLe32(uint8_t* p, uint32_t value) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
}

void showBmpError(BmpError error, const char* path) {
    switch (error) {
        case BmpError::Open: {
            // The path is data, never a format.
            std::string text = "Failed to open DIB file ";
            text += path;
            text += ".\n";
            showMessageBox("Error", text.c_str());
            break;
        }
        case BmpError::Format:
            showMessageBox("Error", "Unknown DIB file format.");
            break;
        case BmpError::Conversion:
            showMessageBox("Error", "Image file conversion error.");
            break;
        case BmpError::Memory:
            showMessageBox("Error", "Out of memory.");
            break;
        case BmpError::None:
            break;
    }
}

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

// Works out from the first bytes of the file where everything is and whether
// the decoder can be given it safely.
BmpError parseDibLayout(const uint8_t* prefix, int64_t prefixSize, int64_t fileSize,
                        DibLayout* layout) {
    // A DIB without its file header starts with the header size, which is
    // never "BM".
    bool hasFileHeader = prefixSize >= 2 && prefix[0] == 'B' && prefix[1] == 'M';
    int64_t infoStart = hasFileHeader ? FILE_HEADER_SIZE : 0;
    if (prefixSize < infoStart + 4) return BmpError::Format;
    const uint8_t* info = prefix + infoStart;
    int64_t infoSize = readLe32(info);
    if (infoSize != CORE_HEADER_SIZE && infoSize != INFO_HEADER_SIZE) return BmpError::Format;
    if (prefixSize < infoStart + infoSize) return BmpError::Conversion;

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
    if (width <= 0 || height == 0) return BmpError::Conversion;
    if (width > MAX_SIDE || height > MAX_SIDE || width * height > MAX_PIXELS) {
        return BmpError::Memory;
    }
    if (!isSupportedDepth(bitCount) || !isValidCompression(compression, bitCount, topDown)) {
        return BmpError::Conversion;
    }

    int64_t maskBytes = compression == BI_BITFIELDS ? BITFIELD_MASKS_SIZE : 0;
    int64_t colors = colorsUsed;
    if (bitCount <= 8) {
        int64_t maxColors = int64_t{1} << bitCount;
        if (colors > maxColors) return BmpError::Conversion;
        if (colors == 0) colors = maxColors;
    }
    int64_t tableBytes = colors * paletteEntrySize;
    // Above 8 bits a colour table is only a hint that the decoder skips.
    int64_t headerBytes = infoSize + maskBytes + (bitCount <= 8 ? tableBytes : 0);
    if (infoStart + headerBytes > fileSize) return BmpError::Conversion;

    int64_t pixelOffset =
        hasFileHeader ? int64_t{readLe32(prefix + 10)} : infoSize + maskBytes + tableBytes;
    if (pixelOffset > fileSize) return BmpError::Conversion;
    int64_t available = fileSize - pixelOffset;
    int64_t pixels = width * height;
    int64_t pixelBytes;
    if (compression == BI_RLE8 || compression == BI_RLE4) {
        if (pixels > RLE_PIXELS_ALWAYS_ALLOWED && pixels > available * RLE_PIXELS_PER_BYTE) {
            return BmpError::Conversion;
        }
        // Two bytes a pixel, an end of line a row and an end of picture are the
        // most a sane encoder writes; nothing past that is needed.
        int64_t mostNeeded = 2 * pixels + 2 * height + 64;
        pixelBytes = available < mostNeeded ? available : mostNeeded;
    } else {
        int64_t rowBytes = (width * bitCount + 31) / 32 * 4;
        pixelBytes = rowBytes * height;
        if (pixelBytes > available) return BmpError::Conversion;
    }

    layout->infoStart = infoStart;
    layout->headerBytes = headerBytes;
    layout->pixelOffset = pixelOffset;
    layout->pixelBytes = pixelBytes;
    layout->width = width;
    layout->height = height;
    return BmpError::None;
}

bool readAt(FILE* file, int64_t offset, uint8_t* out, int64_t size) {
    if (size == 0) return true;
    if (fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
    return std::fread(out, 1, static_cast<size_t>(size), file) == static_cast<size_t>(size);
}

// Reads the parts of the file the decoder needs into one compact in-memory
// BMP with a file header of our own, which also serves files that come
// without one.
BmpError loadCompactBmp(const char* path, std::vector<uint8_t>* bmp, DibLayout* layout) {
    FILE* file = openRegularFile(path);
    if (!file) return BmpError::Open;
    struct stat info;
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0) {
        std::fclose(file);
        return BmpError::Open;
    }
    int64_t fileSize = info.st_size;
    uint8_t prefix[MAX_HEADER_BYTES];
    int64_t prefixSize = fileSize < MAX_HEADER_BYTES ? fileSize : MAX_HEADER_BYTES;
    if (!readAt(file, 0, prefix, prefixSize)) {
        std::fclose(file);
        return BmpError::Open;
    }
    BmpError error = parseDibLayout(prefix, prefixSize, fileSize, layout);
    if (error != BmpError::None) {
        std::fclose(file);
        return error;
    }

    int64_t pixelStart = FILE_HEADER_SIZE + layout->headerBytes;
    bmp->resize(static_cast<size_t>(pixelStart + layout->pixelBytes));
    uint8_t* out = bmp->data();
    out[0] = 'B';
    out[1] = 'M';
    writeLe32(out + 2, static_cast<uint32_t>(bmp->size()));
    writeLe32(out + 6, 0);
    writeLe32(out + 10, static_cast<uint32_t>(pixelStart));
    std::memcpy(out + FILE_HEADER_SIZE, prefix + layout->infoStart,
                static_cast<size_t>(layout->headerBytes));
    bool read = readAt(file, layout->pixelOffset, out + pixelStart, layout->pixelBytes);
    std::fclose(file);
    return read ? BmpError::None : BmpError::Open;
}

BmpError sdlFailure() {
    // SDL_OutOfMemory() leaves exactly this text.
    return std::strcmp(SDL_GetError(), "Out of memory") == 0 ? BmpError::Memory
                                                             : BmpError::Conversion;
}

BmpError decodeBmp(const std::vector<uint8_t>& bmp, const DibLayout& layout, RgbImage* image) {
    SDL_RWops* stream = SDL_RWFromConstMem(bmp.data(), static_cast<int>(bmp.size()));
    if (!stream) return sdlFailure();
    SDL_Surface* decoded = SDL_LoadBMP_RW(stream, 1);
    if (!decoded) return sdlFailure();
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(decoded);
    if (!rgb) return sdlFailure();
    if (rgb->w != layout.width || rgb->h != layout.height) {
        SDL_FreeSurface(rgb);
        return BmpError::Conversion;
    }

    size_t rowBytes = static_cast<size_t>(rgb->w) * 3;
    image->width = rgb->w;
    image->height = rgb->h;
    image->pixels.resize(rowBytes * static_cast<size_t>(rgb->h));
    // SDL keeps the top row first; the game wants the bottom row first.
    const uint8_t* source = static_cast<const uint8_t*>(rgb->pixels);
    for (int row = 0; row < rgb->h; ++row) {
        std::memcpy(&image->pixels[static_cast<size_t>(row) * rowBytes],
                    source + static_cast<size_t>(rgb->h - 1 - row) * rgb->pitch, rowBytes);
    }
    SDL_FreeSurface(rgb);
    return BmpError::None;
}

}  // namespace

bool readBmpImage(const char* path, RgbImage* image) {
    if (!path) path = "";
    std::vector<uint8_t> bmp;
    DibLayout layout{};
    BmpError error = loadCompactBmp(path, &bmp, &layout);
    if (error == BmpError::None) error = decodeBmp(bmp, layout, image);
    if (error == BmpError::None) return true;
    showBmpError(error, path);
    return false;
}
