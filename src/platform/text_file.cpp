/*
 * Reads three bytes and rewinds unless they are the mark; rewind also clears the end-of-file state
 * that a shorter file leaves.
 */
#include "platform/text_file.h"

#include <cstring>

#include "platform/files.h"

FILE* openTextFile(const char* path) {
    FILE* file = openRegularFile(path);
    if (!file) return nullptr;
    static const unsigned char byteOrderMark[3] = {0xEF, 0xBB, 0xBF};
    unsigned char start[3];
    size_t got = std::fread(start, 1, sizeof start, file);
    if (got != sizeof start || std::memcmp(start, byteOrderMark, sizeof start) != 0) {
        std::rewind(file);
    }
    return file;
}
