#pragma once
// The all-time totals in Scores.ini: "totalScore totalBricks".

constexpr const char* TOTALS_FILE = "Scores.ini";

void readTotals();
// Replaces the file atomically; says so in a box when it cannot. Returns
// whether the new totals are on disk.
bool writeTotals();
