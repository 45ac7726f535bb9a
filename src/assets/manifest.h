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

// A level file of the player's own (quorvex --level FILE, or a shared link in
// the browser): it is played first, at start-up and on every "New game", in
// place of the list's first entry; the rest of the list follows as usual.
// Taken at the next loadAssetManifest; one that cannot be opened is refused
// there with a message, and the game's own levels are played.
void usePlayerLevel(const char* path);
// What start-up loads: the player's level when there is one, else the fixed
// Levels/Level_01.lvl.
const char* startUpLevel();
