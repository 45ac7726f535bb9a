#pragma once
// The asset manifest, Setting.ini: the pictures, the sounds and the level
// list, in that order.

constexpr int MAX_LEVELS = 10;
constexpr int MAX_NAME = 256;

extern char levelFiles[MAX_LEVELS][MAX_NAME];

// Reads the texture, sound and level sections in file order, loading each
// picture and sound as its name is read. A missing file shows "File
// Setting.ini not found" and asks to quit.
void loadAssetManifest(const char* path);
