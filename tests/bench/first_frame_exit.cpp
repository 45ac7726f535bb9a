// Preloaded into a program whose start-up is being timed: ends it, with exit
// code 86, once its first frame has been swapped and the X server has it.
// Looked up at run time so the library needs none of the program's libraries.

#include <dlfcn.h>
#include <unistd.h>

extern "C" void SDL_GL_SwapWindow(void* window) {
    using Swap = void (*)(void*);
    using CurrentDisplay = void* (*)();
    using Sync = int (*)(void*, int);
    auto swap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    if (swap) swap(window);
    auto currentDisplay =
        reinterpret_cast<CurrentDisplay>(dlsym(RTLD_DEFAULT, "glXGetCurrentDisplay"));
    auto sync = reinterpret_cast<Sync>(dlsym(RTLD_DEFAULT, "XSync"));
    if (currentDisplay && sync) {
        if (void* display = currentDisplay()) sync(display, 0);
    }
    _exit(swap ? 86 : 87);
}
