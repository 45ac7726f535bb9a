#pragma once
// Services the game asks of its surroundings. The game links the real ones
// (services/*.cpp); unit tests link a recorder instead. showMessageBox and
// echoMessageBox are the same for all (message_box.cpp).

// A modal box with an OK button; returns when it is dismissed. The text also
// goes to standard error. With no display the call returns at once.
void showMessageBox(const char* caption, const char* text);
// The same box, with `detail` on standard error in place of the text: for a
// box whose text is fixed but does not say enough alone (which file, why).
void showMessageBoxWithDetail(const char* caption, const char* text, const char* detail);
// What every back end's box writes to standard error, one line at least:
// the copy a test or a console sees, also when no box can be shown.
void echoMessageBox(const char* caption, const char* detail);

// Faults found while one file is read make one box, not one each: between
// beginFaultGroup and endFaultGroup, reportFault keeps the first fault and
// counts the rest, and the end shows the first with that count. Standard error
// still lists every one. Outside a group reportFault shows its box at once.
void beginFaultGroup(const char* file);
void endFaultGroup();
void reportFault(const char* caption, const char* text, const char* detail);

// Queues a quit request behind the events already waiting.
void requestQuit();

// Ends the process at once with exit code 0; no exit handler runs.
// Unit tests record the call and return, so callers return right after it.
void exitProcessNow();
