/*
 * Decodes a loaded picture with SDL and compares the result with decodeDib's. The header and
 * pixels are wrapped into a complete BMP in memory, decoded, converted to 24-bit RGB and turned
 * upside down into the game's row order. Failures are mapped to BmpError, so both decoders can be
 * compared by error as well as by pixel.
 */
#include "sdl_bmp.h"

#include <SDL.h>

#include <cstring>

namespace {
// Low byte first, whatever the machine's own order: 0x01020304 is stored as 04 03 02 01.
void putLe32(std::vector<uint8_t>* bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes->push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Reads SDL's last error, so it must be called before another SDL call can replace it.
BmpError sdlFailure() {
    // SDL_OutOfMemory() leaves exactly this text.
    return std::strcmp(SDL_GetError(), "Out of memory") == 0 ? BmpError::Memory
                                                             : BmpError::Conversion;
}

const char* nameOf(BmpError error) {
    switch (error) {
        case BmpError::None:
            return "none";
        case BmpError::Open:
            return "open";
        case BmpError::Format:
            return "format";
        case BmpError::Conversion:
            return "conversion";
        case BmpError::Memory:
            return "memory";
    }
    return "?";
}
}  // namespace

BmpError decodeDibWithSdl(const Dib& dib, RgbImage* image) {
    // SDL reads only whole files: a file header of our own in front of the
    // header and pixels that were loaded.
    std::vector<uint8_t> bmp = {'B', 'M'};
    // The file header is 14 bytes: the two letters and three 4-byte values. A 40-byte picture
    // header puts the pixels at 54.
    uint32_t pixelStart = static_cast<uint32_t>(14 + dib.header.size());
    putLe32(&bmp, pixelStart + static_cast<uint32_t>(dib.pixels.size()));
    putLe32(&bmp, 0);
    putLe32(&bmp, pixelStart);
    bmp.insert(bmp.end(), dib.header.begin(), dib.header.end());
    bmp.insert(bmp.end(), dib.pixels.begin(), dib.pixels.end());

    SDL_RWops* stream = SDL_RWFromConstMem(bmp.data(), static_cast<int>(bmp.size()));
    if (!stream) return sdlFailure();
    // The 1 hands the stream over to SDL, which closes it even when decoding fails.
    SDL_Surface* decoded = SDL_LoadBMP_RW(stream, 1);
    if (!decoded) return sdlFailure();
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(decoded);
    if (!rgb) return sdlFailure();
    if (rgb->w != dib.width || rgb->h != dib.height) {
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
        // Copies row by row because SDL's pitch may exceed the packed row; with 3 rows, row 0
        // comes from source row 2.
        std::memcpy(&image->pixels[static_cast<size_t>(row) * rowBytes],
                    source + static_cast<size_t>(rgb->h - 1 - row) * rgb->pitch, rowBytes);
    }
    SDL_FreeSurface(rgb);
    return BmpError::None;
}

std::string compareWithSdl(const Dib& dib) {
    RgbImage ours, sdl;
    std::string why;
    BmpError ourError = decodeDib(dib, &ours, &why);
    BmpError sdlError = decodeDibWithSdl(dib, &sdl);
    if (ourError != sdlError) {
        return std::string("decodeDib: ") + nameOf(ourError) + " (" + why +
               "), SDL: " + nameOf(sdlError);
    }
    // Both failed in the same way, so there are no pixels to compare.
    if (ourError != BmpError::None) return "";
    if (ours.width != sdl.width || ours.height != sdl.height) return "the sizes differ";
    for (size_t i = 0; i < ours.pixels.size(); ++i) {
        if (ours.pixels[i] != sdl.pixels[i]) {
            // With a width of 4, byte 17 is pixel 5, channel 2, reported at 1, 1.
            size_t pixel = i / 3;
            return "first different pixel: " + std::to_string(pixel % ours.width) + ", " +
                   std::to_string(pixel / ours.width) + " (from the bottom), channel " +
                   std::to_string(i % 3) + ": " + std::to_string(ours.pixels[i]) + " against " +
                   std::to_string(sdl.pixels[i]);
        }
    }
    return "";
}
