/*
 * Replaces files by renaming a finished temporary file over them, and opens files for reading only
 * if they are regular. Failures are reported by the return value, with descriptors closed on the
 * way out.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    // A bare name gives "." and "/a" gives "/", not an empty string.
    return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

// A write may take fewer bytes than asked, so the loop resumes after them.
bool writeAll(int fd, const char* data, size_t length) {
    while (length > 0) {
        ssize_t written = write(fd, data, length);
        if (written < 0) return false;
        data += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}
}  // namespace

bool replaceFileAtomically(const char* path, const char* data, size_t length) {
    // Same folder as the target, because rename cannot cross file systems.
    std::string temporary = std::string(path) + ".XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0) return false;
    // mkstemp makes the file private; keep the mode the old file had.
    struct stat old;
    mode_t mode = stat(path, &old) == 0 ? (old.st_mode & 07777) : 0644;
    // Syncing before the rename keeps a crash from leaving the final name on incomplete data.
    bool ok = writeAll(fd, data, length) && fchmod(fd, mode) == 0 && fsync(fd) == 0;
    ok = (close(fd) == 0) && ok;
    if (ok) ok = std::rename(temporary.c_str(), path) == 0;
    if (!ok) {
        unlink(temporary.c_str());
        return false;
    }
    // Make the rename itself durable.
    int folder = open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    // A failure here is ignored, since the new file is already in place.
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return true;
}

FILE* openRegularFile(const char* path) {
    // O_NONBLOCK so that opening a FIFO with no writer returns instead of waiting.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        errno = EINVAL;
        return nullptr;
    }
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return nullptr;
    }
    FILE* file = fdopen(fd, "rb");
    // fdopen takes over the descriptor only when it succeeds.
    if (file == nullptr) close(fd);
    return file;
}
