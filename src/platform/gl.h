#pragma once
// OpenGL 1.1 and GLU, called directly by the drawing code.
#if defined(_WIN32) && !defined(APIENTRY)
// The Windows GL headers need only these three of windows.h, which stays out of
// the game's code.
#define APIENTRY __stdcall
#define WINGDIAPI __declspec(dllimport)
#define CALLBACK __stdcall
#define QUORVEX_GL_MACROS_DEFINED 1
#endif
#include <GL/gl.h>
#include <GL/glu.h>
#if defined(QUORVEX_GL_MACROS_DEFINED)
// windows.h defines them again in the back end's own files.
#undef APIENTRY
#undef WINGDIAPI
#undef CALLBACK
#undef QUORVEX_GL_MACROS_DEFINED
#endif
