#pragma once
// The game's default sound effects, synthesised.

#include <cstdint>
#include <vector>

#include "playfield/kinds.h"

constexpr int SOUND_COUNT = SOUND_SLOT_COUNT;
constexpr int SOUND_RATE = 44100;

// 16-bit mono samples at SOUND_RATE, faded in and out, peaking below full scale.
std::vector<int16_t> synthesiseSound(int slot);

// A canonical PCM WAV file: RIFF header, 16-byte fmt chunk, data chunk.
bool writeWav(const char* path, const std::vector<int16_t>& samples, int rate);
