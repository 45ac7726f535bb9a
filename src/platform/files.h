#pragma once
#include <cstddef>
#include <cstdio>

// Replaces the file at `path` with `data` so that a crash or power loss at any
// moment leaves either the old contents or the new ones: a temporary file in
// the same folder is written, flushed to disk and renamed over the old one.
// Returns false (the old file untouched) when any step fails.
bool replaceFileAtomically(const char* path, const char* data, size_t length);

// Opens `path` for reading like fopen(path, "rb"), but only when it is a
// regular file: a FIFO, a device, a directory or a socket gives NULL at once
// (errno set), where fopen would block for good or read without end.
FILE* openRegularFile(const char* path);
