/*
 * Sends a quad's corners in immediate mode, either into a batch the caller has begun or as a batch
 * of its own.
 */
#include "render/quad.h"

#include "platform/gl.h"

void emitTexturedQuad(float left, float y1, float right, float y2, float s0, float s1) {
    // glVertex2f takes the current texture coordinate, so each one is set first.
    glTexCoord2f(s0, 0);
    glVertex2f(left, y1);
    glTexCoord2f(s0, 1);
    glVertex2f(left, y2);
    glTexCoord2f(s1, 1);
    glVertex2f(right, y2);
    glTexCoord2f(s1, 0);
    glVertex2f(right, y1);
}

void drawTexturedQuad(float left, float y1, float right, float y2, float s0, float s1) {
    glBegin(GL_QUADS);
    emitTexturedQuad(left, y1, right, y2, s0, s1);
    glEnd();
}

void drawFullScreenQuad() {
    drawTexturedQuad(-1, -1, 1, 1);
}
