// The one GLU call the game makes, which the browser's GL does not have, and
// the size query of a texture's first level, which WebGL does not answer.

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <cstdint>
#include <vector>

namespace {
// The size each mipmapped texture was stored at, by texture name.
constexpr GLuint SIZED_TEXTURES = 256;
GLint storedWidth[SIZED_TEXTURES], storedHeight[SIZED_TEXTURES];

// The power of two GLU scales a side to: the one at or below it, or the one
// above when the side is at least half again as long (600 gives 512, 768 1024).
int nearestPowerOfTwo(int value) {
    int power = 1;
    while (power * 2 <= value) power *= 2;
    return power > 1 && value >= power + power / 2 ? power * 2 : power;
}

// Averages the source pixels under each target pixel (a box filter), which
// shrinks without dropping detail and stretches by repeating.
void scaleImage(const uint8_t* source, int sourceWidth, int sourceHeight, int channels,
                uint8_t* target, int targetWidth, int targetHeight) {
    double xScale = static_cast<double>(sourceWidth) / targetWidth;
    double yScale = static_cast<double>(sourceHeight) / targetHeight;
    for (int ty = 0; ty < targetHeight; ++ty) {
        int y0 = static_cast<int>(ty * yScale);
        int y1 = static_cast<int>((ty + 1) * yScale);
        if (y1 <= y0) y1 = y0 + 1;
        for (int tx = 0; tx < targetWidth; ++tx) {
            int x0 = static_cast<int>(tx * xScale);
            int x1 = static_cast<int>((tx + 1) * xScale);
            if (x1 <= x0) x1 = x0 + 1;
            uint32_t sum[4] = {0, 0, 0, 0};
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    const uint8_t* p =
                        source + (static_cast<size_t>(y) * sourceWidth + x) * channels;
                    for (int c = 0; c < channels; ++c) sum[c] += p[c];
                }
            }
            uint32_t n = static_cast<uint32_t>((y1 - y0) * (x1 - x0));
            uint8_t* out = target + (static_cast<size_t>(ty) * targetWidth + tx) * channels;
            for (int c = 0; c < channels; ++c) out[c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
        }
    }
}
}  // namespace

// RGB and RGBA bytes, which is what the game uploads: the picture scaled to
// powers of two (WebGL mipmaps no other size), then the mipmap chain.
GLint gluBuild2DMipmaps(GLenum target, GLint, GLsizei width, GLsizei height, GLenum format,
                        GLenum type, const void* data) {
    int channels = format == GL_RGBA ? 4 : format == GL_RGB ? 3 : 0;
    if (channels == 0 || type != GL_UNSIGNED_BYTE) return GLU_INVALID_ENUM;
    if (width <= 0 || height <= 0) return GLU_INVALID_VALUE;
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    int w = nearestPowerOfTwo(width), h = nearestPowerOfTwo(height);
    while (maxSide > 0 && (w > maxSide || h > maxSide)) {
        if (w > 1) w /= 2;
        if (h > 1) h /= 2;
    }
    std::vector<uint8_t> scaled(static_cast<size_t>(w) * h * channels);
    scaleImage(static_cast<const uint8_t*>(data), width, height, channels, scaled.data(), w, h);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(target, 0, static_cast<GLint>(format), w, h, 0, format, GL_UNSIGNED_BYTE,
                 scaled.data());
    glGenerateMipmap(target);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    if (bound > 0 && static_cast<GLuint>(bound) < SIZED_TEXTURES) {
        storedWidth[bound] = w;
        storedHeight[bound] = h;
    }
    return 0;
}

// The first level's width and height of the bound texture, as stored above. A
// texture of unknown size answers the largest size, so whoever asks takes it
// for minified and keeps its mipmaps.
void glGetTexLevelParameteriv(GLenum, GLint level, GLenum name, GLint* value) {
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    bool known = level == 0 && bound > 0 && static_cast<GLuint>(bound) < SIZED_TEXTURES &&
                 storedWidth[bound] > 0;
    if (!known) {
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, value);
        return;
    }
    *value = name == GL_TEXTURE_WIDTH ? storedWidth[bound] : storedHeight[bound];
}
