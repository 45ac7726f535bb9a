#include "assets/textures.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "assets/bmp.h"
#include "core/game_state.h"
#include "platform/gl.h"

unsigned textureIds[MAX_TEXTURES];
int textureCount;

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
    if (textureCount >= MAX_TEXTURES - 1) {
        std::fprintf(stderr, "Quorvex: no texture slot left for %s\n", path);
        return;
    }
    RgbImage image;
    bool decoded = false;
    if (refusal)
        reportBmpOpenFailure(path, refusal);
    else
        decoded = readBmpImage(path, &image);
    int slot = ++textureCount;
    if (!decoded) return;  // the reader has said why; the slot stays reserved
    // One pixel more than the picture: GLU reads up to one pixel past the end
    // when it rescales a picture whose height is not a power of two.
    std::vector<unsigned char> rgba(static_cast<size_t>(image.width) * image.height * 4 + 4);
    convertToRgba(image.pixels.data(), image.width * image.height, rgba.data());
    glGenTextures(1, &textureIds[slot]);
    glBindTexture(GL_TEXTURE_2D, textureIds[slot]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE,
                      rgba.data());
}

namespace {
unsigned nameOfSlot(int slot) {
    return (slot >= 0 && slot < MAX_TEXTURES) ? textureIds[slot] : 0;
}

enum MinFilter : uint8_t { FilterUnknown, FilterLinear, FilterMipmapped };
struct TextureFilter {
    MinFilter filter;
    int width, height;  // of the full-size level, as GLU made it
};
// Indexed by texture name: the game makes a dozen, named from 1 up.
constexpr unsigned TRACKED_TEXTURES = 256;
TextureFilter textureFilters[TRACKED_TEXTURES];
}  // namespace

bool drawShortcuts = true;

void setDrawShortcuts(bool on) {
    for (unsigned name = 1; name < TRACKED_TEXTURES; ++name) {
        if (textureFilters[name].filter == FilterLinear) {
            glBindTexture(GL_TEXTURE_2D, name);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        }
        textureFilters[name] = TextureFilter{};
    }
    drawShortcuts = on;
}

void bindTextureForQuad(unsigned texture, float widthFraction, float width, float height) {
    glBindTexture(GL_TEXTURE_2D, texture);
    if (!drawShortcuts || texture == 0 || texture >= TRACKED_TEXTURES) return;
    TextureFilter& t = textureFilters[texture];
    if (t.filter == FilterMipmapped) return;
    if (t.filter == FilterUnknown) {
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &t.width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &t.height);
    }
    // Texels per pixel across and down. At 1 or more the driver minifies; the
    // margin keeps clear of its rounding of that scale.
    float texelsAcross = t.width * widthFraction / (width * 0.5f * gameState.screenWidth);
    float texelsDown = t.height / (height * 0.5f * gameState.screenHeight);
    bool magnified = texelsAcross < 0.95f && texelsDown < 0.95f;
    if (magnified && t.filter == FilterUnknown) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        t.filter = FilterLinear;
    } else if (!magnified) {
        if (t.filter == FilterLinear)
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        t.filter = FilterMipmapped;
    }
}

void bindTextureSlotForQuad(int slot, float widthFraction, float width, float height) {
    bindTextureForQuad(nameOfSlot(slot), widthFraction, width, height);
}
