#pragma once
// SDL's BMP decoder, which the game used before it had its own: kept as the
// tests' oracle for decodeDib.

#include "assets/bmp_dib.h"

BmpError decodeDibWithSdl(const Dib& dib, RgbImage* image);

// "" when both decoders give the same pixels or the same failure, else what differs.
std::string compareWithSdl(const Dib& dib);
