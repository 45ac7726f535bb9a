#include "app/frame_pacer.h"

#include <algorithm>

#include "platform/frame_timing.h"

void startFramePacer(FramePacer* pacer, bool sleeps, int refreshRate, uint64_t nowUs) {
    *pacer = FramePacer{};
    pacer->sleeps = sleeps;
    pacer->periodUs = 1000000u / static_cast<uint64_t>(refreshRate > 0 ? refreshRate : 60);
    pacer->nextDueUs = nowUs;
    pacer->beatUs = nowUs;
    // Unjudged, the loop runs free: its first spacings tell at once.
    pacer->swapWaits = true;
    pacer->nextRunsFree = true;
}

namespace {
void judgeSpacing(FramePacer* pacer, uint64_t spacingUs) {
    pacer->spacingUs[pacer->spacingNext] = spacingUs;
    pacer->spacingNext = (pacer->spacingNext + 1) % SPACINGS_JUDGED;
    if (pacer->spacingCount < SPACINGS_JUDGED) ++pacer->spacingCount;
    if (pacer->spacingCount < SPACINGS_TO_JUDGE) return;
    uint64_t sorted[SPACINGS_JUDGED];
    std::copy(pacer->spacingUs, pacer->spacingUs + pacer->spacingCount, sorted);
    uint64_t* middle = sorted + pacer->spacingCount / 2;
    std::nth_element(sorted, middle, sorted + pacer->spacingCount);
    // The median, so a stall or a missed refresh now and then does not sway
    // it. Free-running frames that come about a refresh apart or slower need
    // no sleep: either the swap waits, or the frames are too slow for the
    // sleep to hold any back. A refresh measured late and the next early
    // stay on either side of the median.
    pacer->swapWaits = *middle * 20 >= pacer->periodUs * 19;
}
}  // namespace

void finishFrame(FramePacer* pacer, uint64_t nowUs, bool presented) {
    if (!pacer->sleeps) {
        pacer->nextDueUs = nowUs;
        return;
    }
    // Only a frame that started as soon as the one before it was presented
    // shows what the swap does; one the pacer held back shows the pacer.
    if (presented && pacer->lastPresented && pacer->nextRunsFree)
        judgeSpacing(pacer, nowUs - pacer->lastPresentUs);
    pacer->lastPresented = presented;
    pacer->lastPresentUs = nowUs;
    if (presented && pacer->swapWaits) {
        pacer->nextDueUs = pacer->beatUs = nowUs;
        pacer->nextRunsFree = true;
        return;
    }
    // One beat after the last due time keeps the frames evenly spaced; a frame
    // that ran late starts the beat again instead of hurrying to catch up.
    pacer->beatUs = std::max(pacer->beatUs + pacer->periodUs, nowUs);
    pacer->nextDueUs = pacer->beatUs;
    pacer->nextRunsFree = false;
    // A look: the next frame runs free and takes the coming beat early, so
    // the rate stays the display's.
    if (presented && ++pacer->framesSinceLook >= FRAMES_PER_LOOK) {
        pacer->framesSinceLook = 0;
        pacer->nextDueUs = nowUs;
        pacer->nextRunsFree = true;
    }
}

void waitForFrameDue(const FramePacer& pacer, uint64_t nowUs) {
    if (nowUs < pacer.nextDueUs) sleepUntilMessage(pacer.nextDueUs);
}
