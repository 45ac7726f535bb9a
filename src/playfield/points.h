#pragma once
// Adds to the score, the points toward the next life and the all-time total.
void addPoints(int points);
