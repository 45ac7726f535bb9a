#pragma once
// What a back end adds to the POSIX file functions of posix_files.cpp, which
// calls these hooks. A back end whose files are the system's own links
// plain_file_hooks.cpp, where they do nothing; one whose file system lives in
// memory keeps its lasting files through them (web/files.cpp).

// lockFile calls it before it takes the lock: the moment to read back files
// another process may have changed.
void beforeFileLock();

// replaceFileAtomically calls it once the new file is in place. False (errno
// set) fails the replace: the file may not outlast the process.
bool afterFileReplaced(const char* path);

// The back end's own words for `error` when its afterFileReplaced failed
// with it, or null: describeFileError gives the system's then.
const char* hookErrorText(int error);
