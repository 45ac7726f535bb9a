#pragma once
// Where the Windows game plays. An unpacked ZIP is portable: the game plays
// in the folder of quorvex.exe while that folder is the player's to write.
// Installed (Program Files) or on a read-only medium, each player has a
// folder of their own, %LOCALAPPDATA%\Quorvex, holding their copies of the
// files they edit and the game writes; everything else is read from the
// program's folder unless the player put a file of that name in theirs.

#include <string>

// The program's folder and the player's; `player` is empty when the game
// plays in the program's folder.
struct GameFolders {
    std::wstring program;
    std::wstring player;
};

// Makes the game's current folder the one it plays in, copying the player's
// files there first if they are missing, and tells the file readers where
// the shipped files are. Says on standard error when the player's folder
// cannot be used (the game then plays in the program's folder).
GameFolders enterGameFolder();

// Whether a new file can be made in `folder`: what a read-only medium, a
// read-only mount or a folder of another user's refuses.
bool canWriteFolder(const std::wstring& folder);

// Whether `path` is `folder` or lies inside it; case and the kind of slash
// do not count, as on Windows.
bool isInsideFolder(const std::wstring& path, const std::wstring& folder);

// Copies each player's file that `player` lacks from `program`, through a
// temporary renamed into place, so a copy cut short leaves no half file and a
// file the player made meanwhile is kept. The copies are writable whatever
// the shipped files' attributes.
void copyPlayerFiles(const std::wstring& program, const std::wstring& player);

// Where shipped files that the current folder lacks are read from: `folder`,
// or nowhere else when it is empty. The player's files themselves are never
// taken from there.
void setShippedFolder(const std::wstring& folder);

// The shipped copy of the relative `path` when one is set up and `path` is
// not one of the player's files; empty otherwise.
std::wstring shippedFilePath(const char* path);
