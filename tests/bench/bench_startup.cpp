// From process start to the first frame on the X server: the game in its
// default folder beside the bare stack (video, window, context, audio, one
// cleared frame) at the same size. A preloaded library ends both at their
// first swap; the peak resident memory comes from wait4. Needs DISPLAY.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {
constexpr int FIRST_FRAME_EXIT = 86;  // first_frame_exit.cpp
constexpr int TIMEOUT_MS = 30000;

struct Launch {
    double seconds;
    double peakRssMiB;
    std::string failure;  // empty when the program presented its first frame
};

std::vector<std::string> childEnvironment() {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "LD_PRELOAD=", 11) != 0 && std::strncmp(*e, "ASAN_OPTIONS=", 13) != 0)
            env.push_back(*e);
    }
    env.push_back("LD_PRELOAD=" QUORVEX_FIRST_FRAME_SHIM);
    // In a sanitizer build the runtime would refuse to come after the preload.
    const char* asan = std::getenv("ASAN_OPTIONS");
    env.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
                  "verify_asan_link_order=0");
    return env;
}

// The programs' own output (the audio library complains on a machine without
// sound) goes here and is shown only when a launch fails.
std::string childLogPath() {
    static std::string path;
    if (path.empty()) {
        char name[] = "/tmp/quorvex-bench-startup-XXXXXX";
        int fd = mkstemp(name);
        if (fd >= 0) close(fd);
        path = name;
    }
    return path;
}

std::string childLogTail() {
    std::string text;
    FILE* f = std::fopen(childLogPath().c_str(), "r");
    if (!f) return text;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
    return text.size() > 600 ? text.substr(text.size() - 600) : text;
}

Launch launch(std::vector<std::string> args, const char* folder) {
    std::vector<std::string> envStrings = childEnvironment();
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);

    int log = open(childLogPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (log < 0) return Launch{0, 0, "cannot open " + childLogPath()};

    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid < 0) {
        close(log);
        return Launch{0, 0, "fork failed"};
    }
    if (pid == 0) {
        dup2(log, 1);
        dup2(log, 2);
        if (chdir(folder) == 0) execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    // A message box or a hang must not stall the run: give up after a while.
    int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    bool timedOut = false;
    if (pidfd >= 0) {
        pollfd p{pidfd, POLLIN, 0};
        timedOut = poll(&p, 1, TIMEOUT_MS) == 0;
        close(pidfd);
    }
    if (timedOut) kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    auto end = std::chrono::steady_clock::now();
    close(log);

    Launch result{std::chrono::duration<double>(end - start).count(),
                  static_cast<double>(usage.ru_maxrss) / 1024.0, ""};
    if (timedOut) {
        result.failure = args[0] + " showed no frame within 30 s";
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != FIRST_FRAME_EXIT) {
        result.failure = args[0] + " ended before its first frame (status " +
                         std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")";
    }
    if (!result.failure.empty()) result.failure += ":\n" + childLogTail();
    return result;
}

// The window size of the default game folder's Video.ini, for the bare stack.
bool readGameWindowSize(int* width, int* height) {
    FILE* f = std::fopen(QUORVEX_GAME_DIR "/Video.ini", "r");
    if (!f) return false;
    int depth = 0, fullScreen = 0;
    bool ok = std::fscanf(f, "%d %d %d %d", &depth, width, height, &fullScreen) == 4;
    std::fclose(f);
    return ok;
}

void runLaunches(benchmark::State& state, const std::vector<std::string>& args) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs DISPLAY (scripts/bench.sh starts an X server)");
        return;
    }
    double peak = 0;
    for (auto _ : state) {
        Launch l = launch(args, QUORVEX_GAME_DIR);
        if (!l.failure.empty()) {
            state.SkipWithError(l.failure.c_str());
            break;
        }
        state.SetIterationTime(l.seconds);
        peak = std::max(peak, l.peakRssMiB);
    }
    state.counters["peak_rss_MiB"] = peak;
}

void BM_StartGame(benchmark::State& state) {
    runLaunches(state, {QUORVEX_GAME_DIR "/quorvex"});
}
BENCHMARK(BM_StartGame)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_StartBareStack(benchmark::State& state, const char* mode) {
    int width = 0, height = 0;
    if (!readGameWindowSize(&width, &height)) {
        state.SkipWithError("cannot read " QUORVEX_GAME_DIR "/Video.ini");
        return;
    }
    runLaunches(state, {QUORVEX_BARE_WINDOW, std::to_string(width), std::to_string(height), mode});
}
BENCHMARK_CAPTURE(BM_StartBareStack, empty, "empty")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
// Not a target: shows how much of the difference any first textured draw costs.
BENCHMARK_CAPTURE(BM_StartBareStack, one_quad, "draw")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
}  // namespace
