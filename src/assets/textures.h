#pragma once
// The texture slots that the asset manifest fills in its order.

constexpr int MAX_TEXTURES = 64;  // slot 0 is never filled

extern unsigned textureIds[MAX_TEXTURES];
extern int textureCount;
// Decodes a BMP into the next slot. A file that cannot be read keeps its slot
// (texture name 0), so the slots after it keep their meaning. With `refusal`
// the file is not read: the slot fails as an unopenable file does, for that reason.
void loadTexture(const char* path, const char* refusal = nullptr);

// Shortcuts that draw the same pixels for less work: linear minification for
// textures that are only ever magnified (here), the sky opaque without a clear
// before it (the frame) and sprites grouped by texture (the sprite table).
// On by default; tests turn them off to compare frames byte for byte.
extern bool drawShortcuts;
// Sets drawShortcuts and puts every texture back to its mipmapped filter.
void setDrawShortcuts(bool on);

// Binds `texture` for a quad of width x height (NDC) that shows `widthFraction`
// of the texture's width. A texture is built mipmapped; while every quad it is
// drawn on magnifies it, the mipmaps are never sampled, so with the shortcuts
// on it is filtered linearly from its full-size level alone (the same pixels,
// cheaper). The first quad that would shrink it turns the mipmaps back on for
// good, before it is drawn.
void bindTextureForQuad(unsigned texture, float widthFraction, float width, float height);
void bindTextureSlotForQuad(int slot, float widthFraction, float width, float height);

// RGB to RGBA with pure black, and only pure black, transparent.
void convertToRgba(const unsigned char* rgb, int pixelCount, unsigned char* rgba);
