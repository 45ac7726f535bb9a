#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// Replaces the file at `path` with `data` so that a crash or power loss at any
// moment leaves either the old contents or the new ones: a temporary file in
// the same folder is written, flushed to disk and renamed over the old one.
// Returns false (the old file untouched, errno saying why) when any step fails.
bool replaceFileAtomically(const char* path, const char* data, size_t length);

// The words for an errno these functions failed with: the system's, or the
// back end's own where it knows more (the browser's store says what it
// refused).
std::string describeFileError(int error);

// Removes the temporary files that replaceFileAtomically(path) leaves behind
// when the process is killed mid-write. A temporary another process is
// writing at that moment would go too, so call it only while holding the
// lock that every writer of `path` takes.
void removeStaleTemporaries(const char* path);

// Opens `path` for reading like fopen(path, "rb"), but only when it is a
// regular file: a FIFO, a device, a directory or a socket gives NULL at once
// (errno set), where fopen would block for good or read without end.
FILE* openRegularFile(const char* path);

// The file `path` names once symbolic links are followed (a relative link
// counts from the link's own folder); `path` itself when it is no link. A link
// to a file that does not exist yet gives that file, where it will be made.
std::string resolveFileLink(const char* path);

// False when the file exists and is marked read-only or this process may not
// write it; true when it may be written or does not exist. A replace by rename
// would go past the mark, so writers ask first.
bool isFileWritable(const char* path);

// An exclusive lock shared by every process that locks the same lock file,
// which is created when missing and left in place (removing it would let a
// game that opened it a moment before lock a file no other game sees). lockFile waits while
// another process holds the lock; it ends with unlockFile or with the process,
// however that ends. False (and no lock) when the lock file cannot be used.
struct FileLock {
    intptr_t handle = -1;
};
bool lockFile(const char* lockPath, FileLock* lock);
void unlockFile(FileLock* lock);
