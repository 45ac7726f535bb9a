#pragma once
// The page's side of the browser back end (page/pre.js): the calls the C++
// files make into it. Only the web back end includes this.

#include <emscripten.h>

// Input events the page queues, in the order they happened.
enum PageEventKind {
    PageKeyDown = 0,
    PageKeyUp = 1,
    PageButtonDown = 2,
    PageButtonUp = 3,
    PageQuit = 4,
};
