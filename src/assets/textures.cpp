#include "assets/textures.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "assets/bmp.h"

void convertToRgba(const unsigned char* rgb, int pixelCount, unsigned char* rgba) {
    for (int i = 0; i < pixelCount; ++i) {
        const unsigned char* in = rgb + 3 * i;
        unsigned char* out = rgba + 4 * i;
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
        out[3] = (in[0] | in[1] | in[2]) ? 255 : 0;
    }
}

void loadTexture(const char* path, const char* refusal) {
    if (media.textureCount >= MAX_TEXTURES - 1) {
        std::fprintf(stderr, "Quorvex: no texture slot left for %s\n", path);
        return;
    }
    RgbImage image;
    bool decoded = false;
    if (refusal)
        reportBmpOpenFailure(path, refusal);
    else
        decoded = readBmpImage(path, &image);
    int slot = ++media.textureCount;
    if (!decoded) return;  // the reader has said why; the slot stays reserved
    // One pixel more than the picture: GLU reads up to one pixel past the end
    // when it rescales a picture whose height is not a power of two.
    std::vector<unsigned char> rgba(static_cast<size_t>(image.width) * image.height * 4 + 4);
    convertToRgba(image.pixels.data(), image.width * image.height, rgba.data());
    media.textureIds[slot] = uploadMipmappedTexture(rgba.data(), image.width, image.height, true);
}

namespace {
unsigned nameOfSlot(int slot) {
    return (slot >= 0 && slot < MAX_TEXTURES) ? media.textureIds[slot] : 0;
}
}  // namespace

void bindTextureSlotForQuad(int slot, float widthFraction, float width, float height) {
    bindTextureForQuad(nameOfSlot(slot), widthFraction, width, height);
}
