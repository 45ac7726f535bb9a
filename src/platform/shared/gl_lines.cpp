/*
 * Draws a closed outline in immediate mode, then puts the line width back to 1.
 */
#include "platform/lines.h"

#include "platform/gl.h"

void drawLineLoop(const float (*corners)[2], int count, float width) {
    glLineWidth(width);
    glBegin(GL_LINE_LOOP);
    for (int i = 0; i < count; ++i) glVertex2f(corners[i][0], corners[i][1]);
    glEnd();
    glLineWidth(1);
}
