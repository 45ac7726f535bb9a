#pragma once
#include <cstdint>

#include "platform/events.h"

// The whole start-up sequence, run when the window is created.
void startUp();
void windowProc(const Message& message);
// After the window's drawing size changed: the game's size, the cursor saved
// by Escape and the fonts follow it.
void followWindowSize();

enum LoopPass { PassHandledMessage, PassWaited, PassRenderedFrame, PassIdleFrame, PassQuit };
// One pass of the message loop: one waiting message; or else, while the window
// is hidden, a sleep until the next event; or else, when the frame is not yet
// due, a wait for it (cut short by an event); or else one frame, which in the
// idle menu runs its steps without drawing (PassIdleFrame).
LoopPass runLoopPass();
// Paces the frames of runLoopPass from now on: `sleeps` spaces them to the
// display's refresh where the swap does not, `idleMenu` lets the unchanged
// menu skip its drawing. Until it is called, every frame is drawn at once.
void startPacing(bool sleeps, bool idleMenu);
// The longest step one frame plays, in milliseconds.
constexpr uint32_t MAX_FRAME_STEP_MS = 100;
// Sets dt from a clock reading: 0 while the menu is shown, at most
// MAX_FRAME_STEP_MS otherwise; lastMs always advances.
void advanceFrameClock(uint32_t nowMs);

// The entry point's work; returns the process exit code.
int runGame();
