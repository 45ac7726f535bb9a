#pragma once
// The all-time totals in Scores.ini: "totalScore totalBricks".

constexpr const char* TOTALS_FILE = "Scores.ini";

// Totals outside 0..2147483647 are brought into that range. A file that is
// there but cannot be read, or does not hold two numbers, is the player's:
// a box says so, the totals start at 0 and no save ever replaces that file.
void readTotals();
// Under a lock shared with other games in the folder: reads the file again,
// adds the part of this run not saved yet, and replaces the file (the target
// of a link) atomically, so any number of saves in a run add up to one save
// at its end. Says why in a box when it cannot (on standard error only when
// `quiet`; a quiet save with nothing new to add writes nothing), and leaves a
// read-only file alone. Returns whether the new totals are on disk.
bool writeTotals(bool quiet = false);
// False when readTotals, or a save since, found a Scores.ini that must not be
// replaced: no save is tried, and leaving need not wait for one.
bool totalsCanBeSaved();
