#include "app/frame_pacer.h"

#include <algorithm>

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
            // for a light frame; one that does not wait takes a fraction of a
            // millisecond.
            pacer->swapWaits = *middle * 4 >= pacer->periodUs;
            pacer->decided = true;
        }
    }
    bool swapPaced = presented && (!pacer->decided || pacer->swapWaits);
    if (swapPaced) {
        pacer->nextDueUs = nowUs;
        return;
    }
    // One beat after the last due time keeps the frames evenly spaced; a frame
    // that ran late starts the beat again instead of hurrying to catch up.
    pacer->nextDueUs = std::max(pacer->nextDueUs + pacer->periodUs, nowUs);
}
