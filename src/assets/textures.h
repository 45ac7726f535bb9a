#pragma once
// The texture slots that the asset manifest fills in its order.

#include "assets/media.h"
#include "render/texture.h"

// Decodes a BMP into the next slot. A file that cannot be read keeps its slot
// (texture name 0), so the slots after it keep their meaning. With `refusal`
// the file is not read: the slot fails as an unopenable file does, for that reason.
void loadTexture(const char* path, const char* refusal = nullptr);

// bindTextureForQuad with the texture of a slot.
void bindTextureSlotForQuad(int slot, float widthFraction, float width, float height);

// RGB to RGBA with pure black, and only pure black, transparent.
void convertToRgba(const unsigned char* rgb, int pixelCount, unsigned char* rgba);
