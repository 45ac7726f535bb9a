#pragma once
#include <cstdint>

#include "platform/events.h"

// The whole start-up sequence, run when the window is created.
void startUp();
void windowProc(const Message& message);

enum LoopPass { PassHandledMessage, PassRenderedFrame, PassWaited, PassQuit };
// One pass of the message loop: one waiting message, or else one frame, or
// (while the window is hidden) a sleep until the next event.
LoopPass runLoopPass();
// Sets dt from a clock reading: 0 while the menu is shown; lastMs always advances.
void advanceFrameClock(uint32_t nowMs);

// The entry point's work; returns the process exit code.
int runGame();
