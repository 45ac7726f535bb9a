#pragma once
// The drawing state and the plain shapes the game draws with. Every OpenGL
// call of the game's own code is made in src/render/ (the back ends make the
// context and draw the glyphs); the layers above hand it what to draw.

// Alpha blending, as every frame draws with it.
void startDrawing();
void clearFrame();
void setColour(float r, float g, float b, float a);
void setTexturing(bool on);
void setBlending(bool on);

// Untextured quads of four corners each, or textured ones (render/quad.h),
// between beginQuads and endQuads.
void beginQuads();
void endQuads();
void vertex(float x, float y);

// Round points of `size` pixels, each of its own colour, with texturing off
// between them and on again after.
void beginPoints(float size);
void colouredPoint(float r, float g, float b, float a, float x, float y);
void endPoints();
