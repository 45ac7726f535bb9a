#include <emscripten.h>

#include <cerrno>

#include "platform/shared/posix_files.h"
#include "platform/web/page_session.h"

// The page's file system is Emscripten's, with POSIX calls: the desktop's file
// functions (platform/shared/posix_files.cpp) serve it, and call these hooks.
// Files that must outlast the page (Scores.ini) are links from the game
// folder into a folder the page keeps in the browser's IndexedDB; a replace
// there lasts once that folder is stored.

EM_ASYNC_JS(void, pageLoadLastingFiles, (), { await Quorvex.loadLastingFiles(); });
EM_ASYNC_JS(int, pageSaveLastingFiles, (), { return await Quorvex.saveLastingFiles(); });
EM_JS(int, pageStoreAtOnce, (const char* path),
      { return Quorvex.storeAtOnce(UTF8ToString(path)); });
EM_JS(void, pageSaveError, (char* text, int size),
      { stringToUTF8(Quorvex.saveError, text, size); });

namespace {
// While the page is closing: nothing may wait for the store.
bool closing = false;
int storeError = 0;
char storeErrorText[256];
}  // namespace

// A tab closed or reloaded while shown: the page calls this inside the
// event, and the run is saved before the page goes.
extern "C" EMSCRIPTEN_KEEPALIVE void pageSaveRunAtOnce() {
    closing = true;
    dispatchAtOnce(Message{MsgSaveRun, KeyNone});
    closing = false;
}

// Each tab has a copy of the lasting folder of its own, read when it loaded.
// Another tab of the game may have saved since: whoever takes the lock to
// update a file reads the folder back first, so no tab's run is lost. A
// closing tab cannot wait for that: it saves from the copy it has, which the
// page reads again whenever another tab has saved.
void beforeFileLock() {
    if (!closing) pageLoadLastingFiles();
}

bool afterFileReplaced(const char* path) {
    int stored = closing ? pageStoreAtOnce(path) : pageSaveLastingFiles();
    if (stored == 1) {
        storeError = 0;
        return true;
    }
    // No store at all (-2) will not come back while the page is open.
    storeError = stored == -1 ? ENOSPC : stored == -2 ? ENOTSUP : EIO;
    pageSaveError(storeErrorText, sizeof storeErrorText);
    errno = storeError;
    return false;
}

// The browser's own words for what its store refused.
const char* hookErrorText(int error) {
    return error == storeError && storeErrorText[0] ? storeErrorText : nullptr;
}
