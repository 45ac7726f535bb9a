#pragma once
#include <cstdio>

// Opens one of the game's text files for reading: only a regular file (see
// openRegularFile), with a leading UTF-8 byte-order mark, which Notepad-like
// editors write, passed over. NULL when the file cannot be opened.
FILE* openTextFile(const char* path);
