#include "platform/win32/command_answer.h"

#include <cstdio>

#include "platform/win32/win32.h"

namespace {
// A line this long was folded to fit a console; shorter ones end where the
// text wants them to.
constexpr size_t FOLDED_LINE = 60;

// An option's description stands this far in, under the option.
constexpr size_t DESCRIPTION_INDENT = 8;

// The text is folded for an 80-column console and a box folds it again at
// its own width, so a folded line is joined with the next one of its
// paragraph, and so is each further line of an option's description (or of
// the usage line) with the one before. Blank lines and the options' own
// lines keep their breaks.
std::string flowed(const std::string& text) {
    std::string result;
    size_t start = 0;
    bool joinNext = false;
    bool continues = false;  // the last line goes on in a deeply indented one
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        bool paragraph = !line.empty() && line[0] != ' ';
        size_t indent = line.find_first_not_of(' ');
        bool deep = indent != std::string::npos && indent >= DESCRIPTION_INDENT;
        if (start > 0 && ((joinNext && paragraph) || (continues && deep))) {
            result += ' ';
            result += continues && deep ? line.substr(indent) : line;
        } else {
            if (start > 0) result += '\n';
            result += line;
        }
        joinNext = paragraph && line.size() >= FOLDED_LINE;
        continues = deep || joinNext;
        start = end + 1;
    }
    return result;
}
}  // namespace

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
    MessageBoxA(nullptr, flowed(text).c_str(), "Quorvex",
                MB_OK | (toError ? MB_ICONERROR : MB_ICONINFORMATION));
}
