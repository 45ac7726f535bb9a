#include "app/frame_pacer.h"

#include <algorithm>

#include "platform/events.h"
#include "platform/frame_timing.h"

void startFramePacer(FramePacer* pacer, bool sleeps, int refreshRate, uint64_t nowUs) {
    *pacer = FramePacer{};
    pacer->sleeps = sleeps;
    pacer->periodUs = 1000000u / static_cast<uint64_t>(refreshRate > 0 ? refreshRate : 60);
    pacer->nextDueUs = nowUs;
}

void finishFrame(FramePacer* pacer, uint64_t nowUs, bool presented, uint64_t swapUs) {
    if (!pacer->sleeps) {
        pacer->nextDueUs = nowUs;
        return;
    }
    if (presented && !pacer->decided) {
        pacer->swapUs[pacer->swapsTimed++] = swapUs;
        if (pacer->swapsTimed == SWAPS_TO_TIME) {
            uint64_t* middle = pacer->swapUs + SWAPS_TO_TIME / 2;
            std::nth_element(pacer->swapUs, middle, pacer->swapUs + SWAPS_TO_TIME);
            // A waiting swap blocks for what is left of the refresh, most of it
            // for a light frame; one that does not wait takes the time of a
            // copy to the screen, a few milliseconds at most.
            pacer->swapWaits = *middle * 2 >= pacer->periodUs;
            pacer->decided = true;
        }
    }
    // Until the swaps are judged the frames are spaced too: on top of a swap
    // that waits, that costs nothing, since the frame is due again by the time
    // the swap returns.
    if (presented && pacer->swapWaits) {
        pacer->nextDueUs = nowUs;
        return;
    }
    // One beat after the last due time keeps the frames evenly spaced; a frame
    // that ran late starts the beat again instead of hurrying to catch up.
    pacer->nextDueUs = std::max(pacer->nextDueUs + pacer->periodUs, nowUs);
}

void waitForFrameDue(const FramePacer& pacer, uint64_t nowUs) {
    if (nowUs >= pacer.nextDueUs) return;
    uint64_t leftUs = pacer.nextDueUs - nowUs;
    // The event wait is coarse: it stops a millisecond early and the precise
    // sleep does the rest.
    if (leftUs > 2000 && waitForMessage(static_cast<uint32_t>(leftUs / 1000 - 1))) return;
    sleepUntil(pacer.nextDueUs);
}
