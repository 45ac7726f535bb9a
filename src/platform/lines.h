#pragma once
// Wide lines, which not every GL draws wider than a pixel.

// Draws the closed outline through `count` corners (x, y in normalised device
// coordinates) as aliased lines `width` pixels wide in the current colour: what
// glLineWidth(width) and GL_LINE_LOOP draw.
void drawLineLoop(const float (*corners)[2], int count, float width);
