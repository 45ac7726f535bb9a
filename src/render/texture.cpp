/*
 * Uploads textures with mipmaps and picks each one's minification filter as it is bound. A table
 * indexed by texture name remembers the size and last choice, so that bindTextureForQuad seldom
 * has to ask or tell the driver anything. Changing a filter elsewhere would leave that table out
 * of step.
 */
#include "render/texture.h"

#include <cstdint>

#include "core/game_state.h"
#include "platform/gl.h"

bool renderContextPresent = true;

unsigned uploadMipmappedTexture(const unsigned char* pixels, int width, int height, bool alpha) {
    if (!renderContextPresent) return 0;
    unsigned name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    if (alpha)
        gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    else
        gluBuild2DMipmaps(GL_TEXTURE_2D, 3, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    return name;
}

namespace {
enum MinFilter : uint8_t { FilterUnknown, FilterLinear, FilterMipmapped };
struct TextureFilter {
    MinFilter filter;
    int width, height;  // of the full-size level, as GLU made it
};
// Indexed by texture name: the game makes a dozen, named from 1 up.
constexpr unsigned TRACKED_TEXTURES = 256;
// Zero-initialised, so every entry starts as FilterUnknown.
TextureFilter textureFilters[TRACKED_TEXTURES];
}  // namespace

bool drawShortcuts = true;

void setDrawShortcuts(bool on) {
    for (unsigned name = 1; name < TRACKED_TEXTURES; ++name) {
        if (textureFilters[name].filter == FilterLinear) {
            // The filter call acts on the bound texture, so a reset here changes the caller's
            // binding.
            glBindTexture(GL_TEXTURE_2D, name);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        }
        textureFilters[name] = TextureFilter{};
    }
    drawShortcuts = on;
}

void bindTextureForQuad(unsigned texture, float widthFraction, float width, float height) {
    glBindTexture(GL_TEXTURE_2D, texture);
    // Names outside the table simply keep the filter they already have.
    if (!drawShortcuts || texture == 0 || texture >= TRACKED_TEXTURES) return;
    TextureFilter& t = textureFilters[texture];
    // Mipmapped is final until setDrawShortcuts clears the entry, so the scale no longer matters.
    if (t.filter == FilterMipmapped) return;
    if (t.filter == FilterUnknown) {
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &t.width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &t.height);
    }
    // Texels per pixel across and down. At 1 or more the driver minifies; the
    // margin keeps clear of its rounding of that scale.
    float texelsAcross = t.width * widthFraction / (width * 0.5f * gameState.screenWidth);
    // NDC spans 2, hence the half: height 0.5 on a 600-pixel screen covers 150 pixels, so a
    // 128-texel picture gives about 0.85 and counts as magnified.
    float texelsDown = t.height / (height * 0.5f * gameState.screenHeight);
    bool magnified = texelsAcross < 0.95f && texelsDown < 0.95f;
    if (magnified && t.filter == FilterUnknown) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        t.filter = FilterLinear;
    } else if (!magnified) {
        // An unknown texture still has its mipmapped filter from the upload, so only a linear one
        // needs the call.
        if (t.filter == FilterLinear)
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        t.filter = FilterMipmapped;
    }
}
