#include "platform/files.h"

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <string>

#include "platform/win32/win32.h"

namespace {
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

// A new file beside `path`, named path.XXXXXX like the desktop build's.
HANDLE createTemporaryBeside(const std::string& path, std::string* temporary) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    unsigned seed = GetTickCount() ^ (GetCurrentProcessId() << 16);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = path + ".";
        for (int i = 0; i < 6; ++i) {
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
}  // namespace

bool replaceFileAtomically(const char* path, const char* data, size_t length) {
    std::string temporary;
    HANDLE file = createTemporaryBeside(path, &temporary);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool ok = writeAll(file, data, length) && FlushFileBuffers(file);
    ok = CloseHandle(file) && ok;
    // WRITE_THROUGH returns only once the rename is on the disk.
    if (ok) {
        ok = MoveFileExA(temporary.c_str(), path,
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    }
    if (!ok) DeleteFileA(temporary.c_str());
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
        return nullptr;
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
