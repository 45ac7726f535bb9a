/*
 * Draws a checked level as an 800 x 600 picture for writeLevelPreview, working from back to front
 * so that later fills simply cover earlier ones: sky, stars, grid, HUD bar, walls, paddle, ball,
 * then the bricks. Positions come in playfield units, -1 to 1 with y upwards, and pixelX and
 * pixelY turn them into pixels. Every shape ends in fillRect, which clips it to the image, so a
 * brick placed off the screen needs no special case.
 */
#include <algorithm>
#include <cmath>

#include "level_check.h"
#include "playfield/kinds.h"
#include "raster.h"

namespace {
constexpr int PREVIEW_WIDTH = 800;
constexpr int PREVIEW_HEIGHT = 600;

// Maps -1..1 to 0..800, so -0.9 lands on pixel 40 and 0 on 400. Values outside the range give
// pixels outside the image.
int pixelX(float x) {
    return static_cast<int>(std::lround((x + 1) * PREVIEW_WIDTH / 2));
}
// Flips the axis as well: 1 is pixel row 0, -1 is row 600, and 0.78 is row 66.
int pixelY(float y) {
    return static_cast<int>(std::lround((1 - y) * PREVIEW_HEIGHT / 2));
}

// x1 and y1 are exclusive, so neighbouring rectangles can share an edge. A box with no area left
// after clipping draws nothing.
void fillRect(Image* image, int x0, int y0, int x1, int y1, Rgb color) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, image->width);
    y1 = std::min(y1, image->height);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            size_t i = static_cast<size_t>(y) * image->width + x;
            image->color[i] = color;
            image->alpha[i] = 1;
        }
    }
}

// y1 is the upper edge in playfield units; it becomes the smaller pixel row, hence the swapped
// order.
void fillBox(Image* image, float x0, float y0, float x1, float y1, Rgb color) {
    fillRect(image, pixelX(x0), pixelY(y1), pixelX(x1), pixelY(y0), color);
}

// Each picture slot's preview colour, from the catalogue; a brick shows the
// colour of its type's picture, an unknown type the magenta of slot 0.
#define QUORVEX_PREVIEW_COLOUR(name, frames, file, painter, frameWidth, frameHeight, unitsWidth, \
                               unitsHeight, subsamples, r, g, b)                                 \
    rgb(r, g, b),
const Rgb previewColours[TEXTURE_SLOT_COUNT] = {rgb(0.95f, 0.2f, 0.9f),
                                                QUORVEX_PICTURE_SLOTS(QUORVEX_PREVIEW_COLOUR)};
#undef QUORVEX_PREVIEW_COLOUR

// The type is tested before it indexes brickTypes, since a record read from a file can hold a
// number outside the table.
Rgb brickColor(int type) {
    return previewColours[isBrickType(type) ? brickTypes[type].picture : TextureNone];
}

// The red box is 3 pixels larger on every side and goes first, so the brick covers its middle. The
// next three fills leave a light edge at the top and left and a dark one at the bottom and right.
void drawBrick(Image* image, const LevelRecord& b, bool flawed) {
    int x0 = pixelX(b.x - BRICK_HALF_WIDTH), x1 = pixelX(b.x + BRICK_HALF_WIDTH);
    int y0 = pixelY(b.y + BRICK_HALF_HEIGHT), y1 = pixelY(b.y - BRICK_HALF_HEIGHT);
    if (flawed) fillRect(image, x0 - 3, y0 - 3, x1 + 3, y1 + 3, rgb(1.0f, 0.1f, 0.1f));
    Rgb base = brickColor(b.type);
    fillRect(image, x0, y0, x1, y1, base * 0.45f);
    fillRect(image, x0, y0, x1 - 2, y1 - 2, mix(base, rgb(1, 1, 1), 0.45f));
    fillRect(image, x0 + 2, y0 + 2, x1 - 2, y1 - 2, base);
    // One pip per hit, up to 6, spaced 8 pixels apart around the middle: 3 pips sit at -8, 0 and
    // +8. Zero or fewer hits draw none.
    if (b.type == BrickTough || (b.type == BrickPlain && b.hits > 1)) {
        int pips = std::min(b.hits, 6);
        int cy = (y0 + y1) / 2, cx = (x0 + x1) / 2 - (pips - 1) * 4;
        for (int k = 0; k < pips; ++k) {
            fillRect(image, cx + 8 * k - 2, cy - 2, cx + 8 * k + 2, cy + 2, rgb(1, 1, 0.9f));
        }
    }
}
}  // namespace

bool writeLevelPreview(const char* pngPath, const LevelCheck& check) {
    Image image = makeImage(PREVIEW_WIDTH, PREVIEW_HEIGHT);
    for (int y = 0; y < PREVIEW_HEIGHT; ++y) {
        float t = static_cast<float>(y) / PREVIEW_HEIGHT;
        Rgb row = mix(rgb(0.02f, 0.03f, 0.1f), rgb(0.07f, 0.04f, 0.14f), t);
        fillRect(&image, 0, y, PREVIEW_WIDTH, y + 1, row);
    }
    for (int k = 0; k < 160; ++k) {
        int x = static_cast<int>(hash2(k, 1, 3) * PREVIEW_WIDTH);
        int y = static_cast<int>(hash2(k, 2, 3) * PREVIEW_HEIGHT);
        fillRect(&image, x, y, x + 1, y + 1, rgb(0.5f, 0.5f, 0.6f) * (0.4f + hash2(k, 3, 3)));
    }
    // The grid the default pictures are drawn for: 0.18 x 0.08.
    for (int column = 0; column < 11; ++column) {
        for (int row = 0; row < 20; ++row) {
            // One dot per grid point, 72 pixels apart across and 24 down.
            int x = pixelX(-0.9f + 0.18f * column), y = pixelY(0.78f - 0.08f * row);
            fillRect(&image, x, y, x + 1, y + 1, rgb(0.3f, 0.32f, 0.45f));
        }
    }
    fillBox(&image, -1, PLAYFIELD_TOP, 1, 1, rgb(0.1f, 0.1f, 0.17f));
    // 0.008 units is 2.4 pixels, so the bar's lower edge is two or three rows thick.
    fillBox(&image, -1, PLAYFIELD_TOP - 0.004f, 1, PLAYFIELD_TOP + 0.004f, rgb(0.6f, 0.65f, 0.8f));
    fillRect(&image, 0, 0, 2, PREVIEW_HEIGHT, rgb(0.6f, 0.65f, 0.8f));
    fillRect(&image, PREVIEW_WIDTH - 2, 0, PREVIEW_WIDTH, PREVIEW_HEIGHT, rgb(0.6f, 0.65f, 0.8f));
    for (int x = 0; x < PREVIEW_WIDTH; x += 8) {
        int y = pixelY(PADDLE_TOP);
        fillRect(&image, x, y, x + 4, y + 1, rgb(0.35f, 0.3f, 0.4f));
    }
    fillBox(&image, -0.15f, -0.945f, 0.15f, -0.9f, rgb(0.4f, 0.9f, 1.0f));
    int bx = pixelX(0), by = pixelY(-0.825f);
    // A unit is 400 pixels across but 300 down, so the ball needs two radii. Both must be at least
    // 1, because the loop divides by them.
    int rx = static_cast<int>(BALL_RADIUS * PREVIEW_WIDTH / 2);
    int ry = static_cast<int>(BALL_RADIUS * PREVIEW_HEIGHT / 2);
    for (int y = -ry; y <= ry; ++y) {
        for (int x = -rx; x <= rx; ++x) {
            float u = static_cast<float>(x) / rx, v = static_cast<float>(y) / ry;
            if (u * u + v * v <= 1)
                fillRect(&image, bx + x, by + y, bx + x + 1, by + y + 1, rgb(1, 1, 1));
        }
    }
    // flawed runs parallel to bricks and must have an entry for each of them.
    for (size_t i = 0; i < check.bricks.size(); ++i) {
        drawBrick(&image, check.bricks[i], check.flawed[i] != 0);
    }
    return writePng(pngPath, image);
}
