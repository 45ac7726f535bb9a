#include "platform/files.h"

#include <fcntl.h>
#include <io.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/win32/game_folder.h"
#include "platform/win32/win32.h"

namespace {
// A temporary is ".name.quorvex-tmp-" and six letters or digits, as on the
// desktop build: a name no player would give a file of their own, which the
// sweep must never take.
constexpr const char* TEMPORARY_MARK = ".quorvex-tmp-";
constexpr int TEMPORARY_SUFFIX = 6;

// Windows separates folders with either slash.
size_t lastSeparator(const std::string& path) {
    return path.find_last_of("/\\");
}

std::string folderOf(const std::string& path) {
    size_t slash = lastSeparator(path);
    return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

std::string nameOf(const std::string& path) {
    size_t slash = lastSeparator(path);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool isTemporaryOf(const std::string& entry, const std::string& name) {
    std::string prefix = "." + name + TEMPORARY_MARK;
    if (entry.size() != prefix.size() + TEMPORARY_SUFFIX) return false;
    // Windows file names ignore case, so the comparison does too.
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(entry[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i]))) {
            return false;
        }
    }
    for (size_t i = prefix.size(); i < entry.size(); ++i) {
        if (!std::isalnum(static_cast<unsigned char>(entry[i]))) return false;
    }
    return true;
}

bool writeAll(HANDLE file, const char* data, size_t length) {
    while (length > 0) {
        DWORD chunk = length > 1u << 30 ? 1u << 30 : static_cast<DWORD>(length);
        DWORD written = 0;
        if (!WriteFile(file, data, chunk, &written, nullptr) || written == 0) return false;
        data += written;
        length -= written;
    }
    return true;
}

// A new file beside `path`, named like the desktop build's temporaries.
HANDLE createTemporaryBeside(const std::string& path, std::string* temporary) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    unsigned seed = GetTickCount() ^ (GetCurrentProcessId() << 16);
    std::string folder = folderOf(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = folder + "\\." + nameOf(path) + TEMPORARY_MARK;
        for (int i = 0; i < TEMPORARY_SUFFIX; ++i) {
            seed = seed * 1664525u + 1013904223u;
            name += letters[(seed >> 16) % (sizeof(letters) - 1)];
        }
        HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            *temporary = name;
            return file;
        }
        if (GetLastError() != ERROR_FILE_EXISTS) break;
    }
    return INVALID_HANDLE_VALUE;
}

// The errno a POSIX open would have left, so readers say the same on both builds.
int openFailure(const char* path) {
    switch (GetLastError()) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
            return ENOENT;
        case ERROR_ACCESS_DENIED: {
            // What a folder gives: refused like any other non-regular file.
            DWORD attributes = GetFileAttributesA(path);
            if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
                return EINVAL;
            }
            return EACCES;
        }
        case ERROR_SHARING_VIOLATION:
            return EACCES;
        default:
            return EIO;
    }
}

// The errno a failed POSIX write or rename would have left, for the reason a
// failed save gives.
int writeFailure(DWORD error) {
    switch (error) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_WRITE_PROTECT:
            return EROFS;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return EACCES;
        default:
            return EIO;
    }
}
}  // namespace

std::string describeFileError(int error) {
    return std::strerror(error);
}

bool replaceFileAtomically(const char* path, const char* data, size_t length) {
    std::string temporary;
    HANDLE file = createTemporaryBeside(path, &temporary);
    if (file == INVALID_HANDLE_VALUE) {
        errno = writeFailure(GetLastError());
        return false;
    }
    bool ok = writeAll(file, data, length) && FlushFileBuffers(file);
    DWORD error = ok ? 0 : GetLastError();
    if (!CloseHandle(file) && ok) {
        ok = false;
        error = GetLastError();
    }
    // WRITE_THROUGH returns only once the rename is on the disk.
    if (ok &&
        !MoveFileExA(temporary.c_str(), path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ok = false;
        error = GetLastError();
    }
    if (!ok) {
        DeleteFileA(temporary.c_str());
        errno = writeFailure(error);
    }
    return ok;
}

FILE* openRegularFile(const char* path) {
    // A directory cannot be opened this way at all; a device (NUL, CON, COM1)
    // or a pipe opens, and is refused by its type before anything reads it.
    HANDLE handle =
        CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = openFailure(path);
        // Not in the player's folder: the program's copy, as shipped.
        std::wstring shipped = errno == ENOENT ? shippedFilePath(path) : std::wstring();
        if (shipped.empty()) return nullptr;
        handle = CreateFileW(shipped.c_str(), GENERIC_READ,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) return nullptr;  // the player's folder's errno
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        CloseHandle(handle);
        errno = EINVAL;
        return nullptr;
    }
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        return nullptr;
    }
    FILE* file = _fdopen(fd, "rb");
    if (!file) _close(fd);
    return file;
}

void removeStaleTemporaries(const char* path) {
    std::string folder = folderOf(path);
    std::string name = nameOf(path);
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA((folder + "\\." + name + TEMPORARY_MARK + "*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        // Only plain files: a folder or a link of that name is someone else's.
        if (entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) {
            continue;
        }
        if (isTemporaryOf(entry.cFileName, name)) {
            DeleteFileA((folder + "\\" + entry.cFileName).c_str());
        }
    } while (FindNextFileA(search, &entry));
    FindClose(search);
}

std::string resolveFileLink(const char* path) {
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        return path;
    }
    // The system follows the whole chain of links when the file is opened.
    HANDLE file = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return path;
    char target[MAX_PATH * 4];
    DWORD length = GetFinalPathNameByHandleA(file, target, sizeof target, FILE_NAME_NORMALIZED);
    CloseHandle(file);
    if (length == 0 || length >= sizeof target) return path;
    std::string resolved(target, length);
    // A final path comes as \\?\C:\...; the plain form serves every call.
    if (resolved.rfind("\\\\?\\", 0) == 0) resolved.erase(0, 4);
    return resolved;
}

bool isFileWritable(const char* path) {
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return true;  // missing: it will be made
    if (attributes & FILE_ATTRIBUTE_READONLY) return false;
    HANDLE file =
        CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return GetLastError() != ERROR_ACCESS_DENIED;
    CloseHandle(file);
    return true;
}

bool lockFile(const char* lockPath, FileLock* lock) {
    lock->handle = -1;
    HANDLE file = CreateFileA(lockPath, GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return false;
    }
    // Waits while another process holds it; the system lets go when a
    // process ends, however it ends.
    OVERLAPPED start = {};
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &start)) {
        CloseHandle(file);
        return false;
    }
    lock->handle = reinterpret_cast<intptr_t>(file);
    return true;
}

void unlockFile(FileLock* lock) {
    if (lock->handle == -1) return;
    HANDLE file = reinterpret_cast<HANDLE>(lock->handle);
    OVERLAPPED start = {};
    UnlockFileEx(file, 0, 1, 0, &start);
    CloseHandle(file);
    lock->handle = -1;
}
