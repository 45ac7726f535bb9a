#pragma once
// The all-time totals in Scores.ini: "totalScore totalBricks".

constexpr const char* TOTALS_FILE = "Scores.ini";

// Totals outside 0..2147483647 are brought into that range.
void readTotals();
// Under a lock shared with other games in the folder: reads the file again,
// adds this run's share of the totals, and replaces the file (the target of a
// link) atomically. Says so in a box when it cannot, and leaves a read-only
// file alone. Returns whether the new totals are on disk.
bool writeTotals();
