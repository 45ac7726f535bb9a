// OpenGL 1.1 and GLU entry points that draw nothing: the game's drawing code
// calls them as it calls a real driver, and every call returns at once. The
// few that answer give what a fresh context would: no error, names counted
// from 1, textures of the size they were given.
//
// A real back end links the system's GL instead and makes a context in
// window.cpp. Once the drawing has its own layer, this file's place is taken
// by a renderer that does nothing.

#include "platform/gl.h"

namespace {
GLuint texturesMade = 0;
GLuint listsMade = 0;
// Each texture's size as glTexImage2D or gluBuild2DMipmaps was given it: the
// one question the game asks of a texture. Only the choice of a filter, which
// draws nothing here, hangs on the answer.
constexpr GLuint TRACKED = 256;
GLint textureWidth[TRACKED];
GLint textureHeight[TRACKED];
GLuint bound = 0;

void noteBoundSize(GLint width, GLint height) {
    if (bound < TRACKED) {
        textureWidth[bound] = width;
        textureHeight[bound] = height;
    }
}
}  // namespace

extern "C" {

void glBegin(GLenum) {}
void glEnd() {}
void glVertex2f(GLfloat, GLfloat) {}
void glTexCoord2f(GLfloat, GLfloat) {}
void glColor4f(GLfloat, GLfloat, GLfloat, GLfloat) {}
void glRasterPos2f(GLfloat, GLfloat) {}
void glEnable(GLenum) {}
void glDisable(GLenum) {}
void glBlendFunc(GLenum, GLenum) {}
void glLineWidth(GLfloat) {}
void glPointSize(GLfloat) {}
void glClear(GLbitfield) {}
void glViewport(GLint, GLint, GLsizei, GLsizei) {}
void glPixelStorei(GLenum, GLint) {}
void glPushClientAttrib(GLbitfield) {}
void glPopClientAttrib() {}
void glReadBuffer(GLenum) {}
void glBitmap(GLsizei, GLsizei, GLfloat, GLfloat, GLfloat, GLfloat, const GLubyte*) {}

GLenum glGetError() {
    return GL_NO_ERROR;
}

void glGetIntegerv(GLenum, GLint* params) {
    *params = 0;
}

// No pixels: what is read is black.
void glReadPixels(GLint, GLint, GLsizei width, GLsizei height, GLenum format, GLenum,
                  GLvoid* pixels) {
    GLsizei channels = format == GL_RGBA ? 4 : format == GL_RGB ? 3 : 1;
    auto* bytes = static_cast<GLubyte*>(pixels);
    for (GLsizei i = 0; i < width * height * channels; ++i) bytes[i] = 0;
}

void glGenTextures(GLsizei count, GLuint* names) {
    for (GLsizei i = 0; i < count; ++i) names[i] = ++texturesMade;
}

void glBindTexture(GLenum, GLuint texture) {
    bound = texture;
}

void glTexParameteri(GLenum, GLenum, GLint) {}

void glTexImage2D(GLenum, GLint level, GLint, GLsizei width, GLsizei height, GLint, GLenum, GLenum,
                  const GLvoid*) {
    if (level == 0) noteBoundSize(width, height);
}

void glGetTexLevelParameteriv(GLenum, GLint, GLenum parameter, GLint* value) {
    bool known = bound < TRACKED;
    if (parameter == GL_TEXTURE_WIDTH)
        *value = known ? textureWidth[bound] : 0;
    else if (parameter == GL_TEXTURE_HEIGHT)
        *value = known ? textureHeight[bound] : 0;
    else
        *value = 0;
}

GLuint glGenLists(GLsizei range) {
    GLuint base = listsMade + 1;
    listsMade += static_cast<GLuint>(range);
    return base;
}

void glNewList(GLuint, GLenum) {}
void glEndList() {}
void glListBase(GLuint) {}
void glCallLists(GLsizei, GLenum, const GLvoid*) {}

GLint gluBuild2DMipmaps(GLenum, GLint, GLsizei width, GLsizei height, GLenum, GLenum, const void*) {
    noteBoundSize(width, height);
    return 0;
}

}  // extern "C"
