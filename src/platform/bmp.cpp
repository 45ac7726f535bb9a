#include "platform/bmp.h"
// placeholder: replaced by the real reader
bool readBmpImage(const char*, RgbImage*) {
    return false;
}
