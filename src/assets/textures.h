#pragma once
// The asset manifest (Setting.ini) and the texture slots it fills.

constexpr int MAX_TEXTURES = 64;  // slot 0 is never filled
constexpr int MAX_LEVELS = 10;
constexpr int MAX_NAME = 256;

extern unsigned textureIds[MAX_TEXTURES];
extern int textureCount;
extern char levelFiles[MAX_LEVELS][MAX_NAME];

// Reads the texture, sound and level sections in file order. A missing file
// shows "File Setting.ini not found" and asks to quit.
void loadAssetManifest(const char* path);
// Decodes a BMP into the next slot. A file that cannot be read keeps its slot
// (texture name 0), so the slots after it keep their meaning.
void loadTexture(const char* path);
void bindTextureSlot(int slot);

// RGB to RGBA with pure black, and only pure black, transparent.
void convertToRgba(const unsigned char* rgb, int pixelCount, unsigned char* rgba);
