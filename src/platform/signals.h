#pragma once

// From this call on, a request to end the program from outside (SIGTERM at
// logout or shutdown, SIGHUP when the terminal goes, SIGINT from Ctrl+C, or
// what the system has instead) is only noted: terminationRequested turns
// true, and the main loop saves the run and ends. While a message box waits
// the loop cannot look, so the request then ends the process at once with
// exit code 0 (the box goes with it). A write to a closed pipe (standard
// error read by a program that has gone) fails instead of ending the game.
void watchTerminationSignals();
bool terminationRequested();
// The message boxes say when one is open, for the request above.
void noteMessageBoxOpen(bool open);
