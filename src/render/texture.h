#pragma once
// The pictures on the graphics card, and how they are bound for drawing.

// A texture with its mipmaps from `pixels`, RGBA when `alpha`, RGB otherwise;
// returns its name, or 0 while there is no render context.
unsigned uploadMipmappedTexture(const unsigned char* pixels, int width, int height, bool alpha);
// False while the game runs with no render context (a replay played without a
// window): GL calls then do nothing, but GLU's would read strings GL cannot give.
extern bool renderContextPresent;

// Shortcuts that draw the same pixels for less work: linear minification for
// textures that are only ever magnified (here), the sky opaque without a clear
// before it (the frame) and sprites grouped by texture (the sprite table).
// On by default; tests turn them off to compare frames byte for byte.
extern bool drawShortcuts;
// Sets drawShortcuts and puts every texture back to its mipmapped filter.
void setDrawShortcuts(bool on);

// Binds `texture` for a quad of width x height (NDC) that shows `widthFraction`
// of the texture's width. A texture is built mipmapped; while every quad it is
// drawn on magnifies it, the mipmaps are never sampled, so with the shortcuts
// on it is filtered linearly from its full-size level alone (the same pixels,
// cheaper). The first quad that would shrink it turns the mipmaps back on for
// good, before it is drawn.
void bindTextureForQuad(unsigned texture, float widthFraction, float width, float height);
