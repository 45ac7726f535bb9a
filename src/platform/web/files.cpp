#include "platform/files.h"

#include <emscripten.h>

// The page's file system is Emscripten's, with POSIX calls: the desktop's file
// functions (platform/sdl/files.cpp) serve it, compiled with their replace
// named replaceFileInMemory. Files that must outlast the page (Scores.ini)
// are links from the game folder into a folder the page keeps in the
// browser's IndexedDB; a replace there lasts once that folder is stored.
bool replaceFileInMemory(const char* path, const char* data, size_t length);

EM_ASYNC_JS(int, pageSaveLastingFiles, (), { return await Quorvex.saveLastingFiles(); });

bool replaceFileAtomically(const char* path, const char* data, size_t length) {
    return replaceFileInMemory(path, data, length) && pageSaveLastingFiles() != 0;
}
