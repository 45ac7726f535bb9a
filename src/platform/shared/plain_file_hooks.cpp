#include "platform/shared/posix_files.h"

// The system's own files need nothing more: a renamed file is on disk and
// every process sees the same folder.
void beforeFileLock() {}

bool afterFileReplaced(const char*) {
    return true;
}

const char* hookErrorText(int) {
    return nullptr;
}
