#include <emscripten.h>

#include <cerrno>

#include "platform/shared/posix_files.h"

// The page's file system is Emscripten's, with POSIX calls: the desktop's file
// functions (platform/shared/posix_files.cpp) serve it, and call these hooks.
// Files that must outlast the page (Scores.ini) are links from the game
// folder into a folder the page keeps in the browser's IndexedDB; a replace
// there lasts once that folder is stored.

EM_ASYNC_JS(void, pageLoadLastingFiles, (), { await Quorvex.loadLastingFiles(); });
EM_ASYNC_JS(int, pageSaveLastingFiles, (), { return await Quorvex.saveLastingFiles(); });

// Each tab has a copy of the lasting folder of its own, read when it loaded.
// Another tab of the game may have saved since: whoever takes the lock to
// update a file reads the folder back first, so no tab's run is lost.
void beforeFileLock() {
    pageLoadLastingFiles();
}

// The page's console has the browser's own words; the game's dialog says
// whether the store was full or refused.
bool afterFileReplaced(const char*) {
    int stored = pageSaveLastingFiles();
    if (stored == 1) return true;
    // No store at all (-2) will not come back while the page is open.
    errno = stored == -1 ? ENOSPC : stored == -2 ? ENOTSUP : EIO;
    return false;
}
