#include "platform/win32/command_answer.h"

#include <cstdio>

#include "platform/win32/win32.h"

void showCommandAnswer(const std::string& text, bool toError) {
    // A window program started from Explorer, a shortcut or a console without
    // redirection has no standard handles; redirected, it has them.
    HANDLE stream = GetStdHandle(toError ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    if (stream != nullptr && stream != INVALID_HANDLE_VALUE &&
        GetFileType(stream) != FILE_TYPE_UNKNOWN) {
        std::fputs(text.c_str(), toError ? stderr : stdout);
        std::fflush(toError ? stderr : stdout);
        return;
    }
    MessageBoxA(nullptr, text.c_str(), "Quorvex",
                MB_OK | (toError ? MB_ICONERROR : MB_ICONINFORMATION));
}
