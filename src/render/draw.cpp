/*
 * Thin wrappers over immediate-mode OpenGL. Colour, texturing and blending are context state that
 * lasts until changed, and each begin call needs its matching end call.
 */
#include "render/draw.h"

#include "platform/gl.h"

void startDrawing() {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
}

void clearFrame() {
    glClear(GL_COLOR_BUFFER_BIT);
}

void setColour(float r, float g, float b, float a) {
    glColor4f(r, g, b, a);
}

void setTexturing(bool on) {
    if (on)
        glEnable(GL_TEXTURE_2D);
    else
        glDisable(GL_TEXTURE_2D);
}

// Switches blending only; the blend function set by startDrawing stays in force.
void setBlending(bool on) {
    if (on)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
}

void beginQuads() {
    glBegin(GL_QUADS);
}

void endQuads() {
    glEnd();
}

void vertex(float x, float y) {
    glVertex2f(x, y);
}

void beginPoints(float size) {
    // These state changes must precede glBegin, since OpenGL rejects them before glEnd.
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_POINT_SMOOTH);
    glPointSize(size);
    glBegin(GL_POINTS);
}

void colouredPoint(float r, float g, float b, float a, float x, float y) {
    glColor4f(r, g, b, a);
    glVertex2f(x, y);
}

void endPoints() {
    glEnd();
    glDisable(GL_POINT_SMOOTH);
    glEnable(GL_TEXTURE_2D);
}
