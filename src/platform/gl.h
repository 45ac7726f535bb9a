#pragma once
// OpenGL 1.1 and GLU, called directly by the drawing code.
#include <GL/gl.h>
#include <GL/glu.h>
