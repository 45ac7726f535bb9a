#include "platform/bitmap_font.h"

// A real back end renders the glyphs of its face into display lists or a
// texture here, and measures them; with no GL context and no face, a font is
// only a handle and draws nothing.
namespace {
unsigned fontsMade = 0;
}  // namespace

unsigned createBitmapFont(int, int) {
    // Handles as glGenLists would give them: one base per font, never 0.
    return FIRST_FONT_CHARACTER + FONT_CHARACTER_COUNT * fontsMade++;
}

void drawBitmapText(unsigned, float, float, const char*, int) {}

// No face to measure.
bool measureBitmapFont(int, int, BitmapFontMetrics*) {
    return false;
}
