/*
 * Emits one textured quad whose corners at -1 and 1 span the viewport under identity matrices.
 */
#include "assets/quad.h"

#include "platform/gl.h"

void drawFullScreenQuad() {
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, 1);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(1, 0);
    glVertex2f(1, -1);
    glEnd();
}
