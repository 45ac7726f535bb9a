#pragma once

// From this call on, a request to end the program from outside (SIGTERM,
// SIGINT from Ctrl+C, or what the system has instead) ends the process at
// once with exit code 0, wherever it is, also while a message box waits (the
// box goes with it).
// Nothing is written on the way out, as when the window is closed.
void endOnTerminationSignals();
