// Preloaded into the real game by kill_at_exit.sh: from the moment the game
// starts writing Scores.ini, every file call it makes for that write is a
// numbered point just before and just after the call, and at point
// QUORVEX_KILL_AT the process sends itself SIGKILL. Point numbers run in the
// order the calls happen, so trying 1, 2, 3, ... until a run ends normally
// kills the game once at every point of the write.

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Points count from 1, so -1 never matches and the game runs to its normal end when
// QUORVEX_KILL_AT is unset. Text that atoi reads as 0 never matches either.
int killAt = -1;
int pointsPassed = 0;
int watchedFd = -1;  // the file being written, once the write has begun
// Stays true once set, so a rename after the file is closed still counts.
bool started = false;

void initKillPoint() {
    static bool done = false;
    if (done) return;
    done = true;
    const char* text = getenv("QUORVEX_KILL_AT");
    if (text) killAt = atoi(text);
}

void passPoint() {
    initKillPoint();
    if (!started) return;
    // SIGKILL cannot be caught, so no exit handler runs and no stdio buffer is flushed on the way
    // out.
    if (++pointsPassed == killAt) kill(getpid(), SIGKILL);
}

// Compares only the first 10 characters after the last slash, so a temporary name such as
// "dir/Scores.ini.Ab12Cd" matches as well as "Scores.ini" itself.
bool namesTotals(const char* path) {
    if (!path) return false;
    const char* slash = strrchr(path, '/');
    const char* name = slash ? slash + 1 : path;
    return strncmp(name, "Scores.ini", 10) == 0;
}

// Opening the file gives one point, after the call: whether it is a totals file being written is
// known only once the open has succeeded. A later begin moves the watch to the new descriptor and
// the count runs on.
void begin(int fd) {
    started = true;
    watchedFd = fd;
    passPoint();
}

// RTLD_NEXT finds the definition after this library in the search order; calling the function by
// its plain name would come straight back here.
template <typename F>
F real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}
}  // namespace

extern "C" {

int mkstemp(char* pattern) {
    static auto next = real<int (*)(char*)>("mkstemp");
    int fd = next(pattern);
    if (fd >= 0 && namesTotals(pattern)) begin(fd);
    return fd;
}

int mkstemp64(char* pattern) {
    static auto next = real<int (*)(char*)>("mkstemp64");
    int fd = next(pattern);
    if (fd >= 0 && namesTotals(pattern)) begin(fd);
    return fd;
}

int open(const char* path, int flags, ...) {
    static auto next = real<int (*)(const char*, int, ...)>("open");
    va_list args;
    va_start(args, flags);
    // The third argument exists only with O_CREAT; reading it otherwise is undefined.
    mode_t mode = (flags & O_CREAT) ? static_cast<mode_t>(va_arg(args, int)) : 0;
    va_end(args);
    int fd = next(path, flags, mode);
    // Opening the totals just to read them starts nothing, so it shifts no point number.
    if (fd >= 0 && (flags & (O_WRONLY | O_RDWR)) && namesTotals(path)) begin(fd);
    return fd;
}

int open64(const char* path, int flags, ...) {
    static auto next = real<int (*)(const char*, int, ...)>("open64");
    va_list args;
    va_start(args, flags);
    mode_t mode = (flags & O_CREAT) ? static_cast<mode_t>(va_arg(args, int)) : 0;
    va_end(args);
    int fd = next(path, flags, mode);
    if (fd >= 0 && (flags & (O_WRONLY | O_RDWR)) && namesTotals(path)) begin(fd);
    return fd;
}

FILE* fopen(const char* path, const char* mode) {
    static auto next = real<FILE* (*)(const char*, const char*)>("fopen");
    FILE* file = next(path, mode);
    if (file && strpbrk(mode, "wa+") && namesTotals(path)) begin(fileno(file));
    return file;
}

FILE* fopen64(const char* path, const char* mode) {
    static auto next = real<FILE* (*)(const char*, const char*)>("fopen64");
    FILE* file = next(path, mode);
    if (file && strpbrk(mode, "wa+") && namesTotals(path)) begin(fileno(file));
    return file;
}

ssize_t write(int fd, const void* data, size_t size) {
    static auto next = real<ssize_t (*)(int, const void*, size_t)>("write");
    bool watched = started && fd == watchedFd;
    if (watched) passPoint();
    ssize_t written = next(fd, data, size);
    if (watched) passPoint();
    return written;
}

int fchmod(int fd, mode_t mode) {
    static auto next = real<int (*)(int, mode_t)>("fchmod");
    bool watched = started && fd == watchedFd;
    if (watched) passPoint();
    int result = next(fd, mode);
    if (watched) passPoint();
    return result;
}

int fsync(int fd) {
    static auto next = real<int (*)(int)>("fsync");
    bool watched = started && fd == watchedFd;
    if (watched) passPoint();
    int result = next(fd);
    if (watched) passPoint();
    return result;
}

int close(int fd) {
    static auto next = real<int (*)(int)>("close");
    bool watched = started && fd == watchedFd;
    if (watched) passPoint();
    int result = next(fd);
    if (watched) {
        // The number is free for reuse after the close, so it is forgotten before another file can
        // get it and be counted.
        watchedFd = -1;
        passPoint();
    }
    return result;
}

int fclose(FILE* file) {
    static auto next = real<int (*)(FILE*)>("fclose");
    // Taken before the call, because the stream may not be touched once it is closed.
    bool watched = started && file && fileno(file) == watchedFd;
    if (watched) passPoint();
    int result = next(file);
    if (watched) {
        watchedFd = -1;
        passPoint();
    }
    return result;
}

// Matched by name, as the descriptor may be closed by now. A save made of mkstemp, write, fsync,
// close and rename passes point 1, then 2 and 3, 4 and 5, 6 and 7, 8 and 9; killing at 8 leaves
// the new file closed but not yet renamed.
int rename(const char* from, const char* to) {
    static auto next = real<int (*)(const char*, const char*)>("rename");
    bool watched = started && (namesTotals(from) || namesTotals(to));
    if (watched) passPoint();
    int result = next(from, to);
    if (watched) passPoint();
    return result;
}
}
