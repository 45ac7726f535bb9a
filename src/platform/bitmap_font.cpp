#include "platform/bitmap_font.h"
// placeholder: replaced by the real font service
bool buildBitmapFont(unsigned, int, int) {
    return false;
}
