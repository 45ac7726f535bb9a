#include "platform/lines.h"

#include <cmath>

#include "platform/gl.h"

// WebGL draws no line wider than a pixel, so each side becomes a quad the
// width of the line, spread across it as GL spreads an aliased wide line: up
// and down for a mostly horizontal side, left and right otherwise.
void drawLineLoop(const float (*corners)[2], int count, float width) {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] <= 0 || viewport[3] <= 0) return;
    float halfX = width / viewport[2], halfY = width / viewport[3];
    glBegin(GL_QUADS);
    for (int i = 0; i < count; ++i) {
        const float* a = corners[i];
        const float* b = corners[(i + 1) % count];
        float dxPixels = (b[0] - a[0]) * viewport[2], dyPixels = (b[1] - a[1]) * viewport[3];
        bool xMajor = std::fabs(dxPixels) >= std::fabs(dyPixels);
        float ox = xMajor ? 0 : halfX, oy = xMajor ? halfY : 0;
        glVertex2f(a[0] - ox, a[1] - oy);
        glVertex2f(b[0] - ox, b[1] - oy);
        glVertex2f(b[0] + ox, b[1] + oy);
        glVertex2f(a[0] + ox, a[1] + oy);
    }
    glEnd();
}
