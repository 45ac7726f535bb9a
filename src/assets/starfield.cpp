#include "assets/starfield.h"

#include <cstring>

#include "core/random.h"
#include "render/texture.h"

namespace {
// Static storage: the sky exists for the whole run and can never fail to allocate.
unsigned char starfieldStorage[STARFIELD_BYTES];

void setStarPixel(long pixel, unsigned char value) {
    // Stars in the top rows can reach past the image; those pixels are skipped.
    if (pixel < 0 || pixel >= static_cast<long>(STARFIELD_SIZE) * STARFIELD_SIZE) return;
    std::memset(starfieldPixels + pixel * 3, value, 3);
}

void drawStar(bool large) {
    int a = drawRandom();
    int b = drawRandom();
    int c = drawRandom();
    unsigned char value = static_cast<unsigned char>(100 + (105 * a) / 32768);
    long row = (384L * b - 3) / 32768;  // truncates toward zero, so a draw of 0 gives 0
    long column = (384L * c - 3) / 32768;
    long centre = 384 * (row + 2) + (column + 2);
    setStarPixel(centre, value);
    if (!large) return;
    setStarPixel(centre - 1, value);
    setStarPixel(centre + 1, value);
    setStarPixel(centre + 384, value);
    setStarPixel(centre - 384, value);
}
}  // namespace

unsigned char* starfieldPixels = starfieldStorage;
unsigned starfieldTexture;

void fillStarfield() {
    std::memset(starfieldPixels, 0, STARFIELD_BYTES);
    for (int i = 0; i < 50; ++i) drawStar(true);
    for (int i = 0; i < 500; ++i) drawStar(false);
}

void buildStarfield() {
    fillStarfield();
    starfieldTexture =
        uploadMipmappedTexture(starfieldPixels, STARFIELD_SIZE, STARFIELD_SIZE, false);
}
