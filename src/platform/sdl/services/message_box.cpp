#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "platform/services.h"

void showMessageBox(const char* caption, const char* text) {
    size_t length = std::strlen(text);
    bool endsWithBreak = length > 0 && text[length - 1] == '\n';
    std::fprintf(stderr, "%s: %s%s", caption, text, endsWithBreak ? "" : "\n");
    std::fflush(stderr);
    // Returns at once when no box can be shown (no display).
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr);
}
