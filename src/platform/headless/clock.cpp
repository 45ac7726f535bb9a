#include <chrono>

#include "platform/clock.h"
#include "platform/frame_timing.h"
#include "platform/headless/message_queue.h"

// A real back end reads the system's clocks; the steady clock of the C++
// library serves every system.
namespace {
using Steady = std::chrono::steady_clock;
const Steady::time_point start = Steady::now();

uint64_t microsecondsSinceStart() {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(Steady::now() - start).count());
}
}  // namespace

uint32_t millisecondClock() {
    return static_cast<uint32_t>(microsecondsSinceStart() / 1000);
}

uint32_t tickCount() {
    return millisecondClock();
}

uint64_t microsecondClock() {
    return microsecondsSinceStart();
}

void sleepForMilliseconds(uint32_t milliseconds) {
    sleepUntil(microsecondClock() + uint64_t{milliseconds} * 1000);
}
