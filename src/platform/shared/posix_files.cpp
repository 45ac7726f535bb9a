#include "platform/files.h"

#include "platform/shared/posix_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

std::string nameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A temporary is ".name.quorvex-tmp-" and the six letters or digits mkstemp
// puts there: hidden, and a name no player would give a file of their own,
// which the sweep must never take.
constexpr const char* TEMPORARY_MARK = ".quorvex-tmp-";
constexpr size_t TEMPORARY_SUFFIX = 6;

std::string temporaryPrefix(const std::string& name) {
    return "." + name + TEMPORARY_MARK;
}

bool isTemporaryOf(const std::string& entry, const std::string& name) {
    std::string prefix = temporaryPrefix(name);
    if (entry.size() != prefix.size() + TEMPORARY_SUFFIX) return false;
    if (entry.compare(0, prefix.size(), prefix) != 0) return false;
    for (size_t i = prefix.size(); i < entry.size(); ++i) {
        if (!std::isalnum(static_cast<unsigned char>(entry[i]))) return false;
    }
    return true;
}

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
    std::string folder = folderOf(path);
    std::string temporary = folder + "/" + temporaryPrefix(nameOf(path)) + "XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0) return false;
    // mkstemp makes the file private; keep the mode the old file had.
    struct stat old;
    mode_t mode = stat(path, &old) == 0 ? (old.st_mode & 07777) : 0644;
    bool ok = writeAll(fd, data, length) && fchmod(fd, mode) == 0 && fsync(fd) == 0;
    int error = ok ? 0 : errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && std::rename(temporary.c_str(), path) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        unlink(temporary.c_str());
        errno = error;  // the caller tells the player why
        return false;
    }
    // Make the rename itself durable.
    int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (folderFd >= 0) {
        fsync(folderFd);
        close(folderFd);
    }
    return afterFileReplaced(path);
}

std::string describeFileError(int error) {
    const char* own = hookErrorText(error);
    return own ? own : std::strerror(error);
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
    if (file == nullptr) close(fd);
    return file;
}

void removeStaleTemporaries(const char* path) {
    std::string folder = folderOf(path);
    std::string name = nameOf(path);
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    while (dirent* entry = readdir(dir)) {
        if (!isTemporaryOf(entry->d_name, name)) continue;
        std::string stale = folder + "/" + entry->d_name;
        struct stat info;
        if (lstat(stale.c_str(), &info) == 0 && S_ISREG(info.st_mode)) unlink(stale.c_str());
    }
    closedir(dir);
}

std::string resolveFileLink(const char* path) {
    std::string current = path;
    // As many steps as the system itself follows before it gives up on a loop.
    for (int step = 0; step < 40; ++step) {
        struct stat info;
        if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
        std::string target(static_cast<size_t>(info.st_size > 0 ? info.st_size : 4096), '\0');
        ssize_t length = readlink(current.c_str(), target.data(), target.size());
        if (length <= 0) return current;
        target.resize(static_cast<size_t>(length));
        current = target[0] == '/' ? target : folderOf(current) + "/" + target;
    }
    return current;
}

bool isFileWritable(const char* path) {
    struct stat info;
    if (stat(path, &info) != 0) return true;  // missing: it will be made
    // Root may write anything, but a file without any write bit was marked
    // read-only on purpose.
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
    return access(path, W_OK) == 0;
}

bool lockFile(const char* lockPath, FileLock* lock) {
    lock->handle = -1;
    beforeFileLock();
    // O_NONBLOCK: a FIFO put in the lock file's place must not hang the open.
    int fd = open(lockPath, O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return false;
    }
    int locked;
    do {
        locked = flock(fd, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        close(fd);
        return false;
    }
    lock->handle = fd;
    return true;
}

void unlockFile(FileLock* lock) {
    if (lock->handle < 0) return;
    int fd = static_cast<int>(lock->handle);
    flock(fd, LOCK_UN);
    close(fd);
    lock->handle = -1;
}
