#include "platform/files.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

// Files that must outlast the page (Scores.ini) are links from the game folder
// into a folder the page keeps in the browser's IndexedDB.
EM_ASYNC_JS(int, pageSaveLastingFiles, (), { return await Quorvex.saveLastingFiles(); });

bool replaceFileAtomically(const char* path, const char* data, size_t length) {
    // Replace the file a link names, not the link, so the new file lasts too.
    char resolved[PATH_MAX];
    std::string target = realpath(path, resolved) ? resolved : path;
    std::string temporary = target + ".new";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(data, 1, length, file) == length;
    ok = std::fclose(file) == 0 && ok;
    if (ok) ok = std::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        std::remove(temporary.c_str());
        return false;
    }
    return pageSaveLastingFiles() != 0;
}

FILE* openRegularFile(const char* path) {
    struct stat info;
    if (stat(path, &info) != 0) return nullptr;
    if (!S_ISREG(info.st_mode)) {
        errno = EINVAL;
        return nullptr;
    }
    return std::fopen(path, "rb");
}
