#pragma once
// freealut's WAV loader, which the game used before it had its own reader:
// kept as the tests' oracle for readWavSound.

#include <string>

// "" when readWavSound and freealut give the same samples, format and rate,
// or both refuse the file; else what differs.
std::string compareWithAlut(const char* path);
