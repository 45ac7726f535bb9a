#include <cstdio>
#include <cstring>

#include "platform/services.h"

void echoMessageBox(const char* caption, const char* detail) {
    size_t length = std::strlen(detail);
    bool endsWithBreak = length > 0 && detail[length - 1] == '\n';
    std::fprintf(stderr, "%s: %s%s", caption, detail, endsWithBreak ? "" : "\n");
    std::fflush(stderr);
}

void showMessageBox(const char* caption, const char* text) {
    showMessageBoxWithDetail(caption, text, text);
}
