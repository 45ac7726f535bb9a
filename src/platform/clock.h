#pragma once
#include <cstdint>

// Milliseconds since the platform started; wraps after 2^32 ms.
uint32_t millisecondClock();
// Milliseconds since start-up, for seeding the random generator.
uint32_t tickCount();
