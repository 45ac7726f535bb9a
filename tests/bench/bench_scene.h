#pragma once
// The worst case the playfield tables allow: 255 bricks (every segment slot in
// use), 1024 sparks and 32 falling bonuses, with the ball in flight.

// Empties the tables and loads the scene through the game's own level loader.
// Returns false (after a message on standard error) when it does not fit.
bool loadWorstCaseScene();
// Puts back what one frame changes (the ball, the bonuses) so that every
// timed frame starts from the same scene.
void restoreWorstCaseScene();
