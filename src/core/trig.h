#pragma once

// Sine and cosine for everything that moves the game's state. The maths
// libraries of the desktop, Windows and browser builds round some results
// differently, which would let a replay drift from one build to another; these
// take no library call and give the same bits on every build. They give the
// bits glibc's sinf and cosf give, so the Linux game plays as it always has.
float portableSin(float x);
float portableCos(float x);
