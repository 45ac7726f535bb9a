#pragma once
// Sound slots: one OpenAL buffer and one source each. Without an audio device
// every call is skipped and the game is silent.

#include "assets/media.h"

// Opens the default device and makes a context current; returns false (and
// leaves sound off) when there is no device.
bool initAudio();
bool audioAvailable();
// Fills the next slot from a WAV file; an unreadable file gives a silent slot,
// and so does a `refusal`, for which the file is not read.
void loadSound(const char* path, const char* refusal = nullptr);
// The OpenAL format (an ALenum) of samples of 1 or 2 channels of 8 or 16 bits.
int openAlFormat(int channels, int bitsPerSample);
// Played while muted, a sound is skipped; muting stops the sounds playing.
void setSoundMuted(bool mute);
bool soundMuted();
void playSound(int slot);
