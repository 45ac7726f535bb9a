#pragma once
// The generated sky behind the playfield.

constexpr int STARFIELD_SIZE = 384;
constexpr int STARFIELD_BYTES = STARFIELD_SIZE * STARFIELD_SIZE * 3;

extern unsigned char* starfieldPixels;
extern unsigned starfieldTexture;

// Draws 50 large and 500 small grey stars into starfieldPixels from the
// random generator; pixels that fall outside the image are skipped.
void fillStarfield();
// fillStarfield, then the mipmapped texture.
void buildStarfield();
