#pragma once
// What the game has made of its pictures, sounds and fonts, in one record:
// the manifest fills the texture and sound slots in its order, the fonts are
// made for the window's width.

constexpr int MAX_TEXTURES = 64;  // slot 0 is never filled
constexpr int MAX_SOUNDS = 12;
constexpr int MAX_FONTS = 8;

struct Media {
    // Texture names by slot; 0 for a file that could not be read.
    unsigned textureIds[MAX_TEXTURES];
    int textureCount;
    // One OpenAL buffer and one source per sound slot.
    unsigned soundBuffers[MAX_SOUNDS];
    unsigned soundSources[MAX_SOUNDS];
    int soundCount;
    // Display-list bases of the bitmap fonts, by font slot.
    unsigned fontBases[MAX_FONTS];
    int fontCount;
};
extern Media media;
