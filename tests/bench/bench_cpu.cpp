// The processor time a running game costs, beside the bare window paced the
// same way: the real game binary in a copy of its default folder at a given
// size, its CPU time (every thread, the GL driver's included) over a few
// seconds with the pointer still. Needs DISPLAY and xdotool.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {
namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr milliseconds SETTLE{1500};
constexpr milliseconds WINDOW{2500};

// Nanoseconds on the CPU of every thread of a process, as the scheduler counts them.
double cpuNanoseconds(pid_t pid) {
    double total = 0;
    std::error_code error;
    for (const auto& task :
         fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream in(task.path() / "schedstat");
        double ns = 0;
        if (in >> ns) total += ns;
    }
    return total;
}

void xdotool(const std::string& words) {
    std::string command = "xdotool " + words + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "bench: %s failed\n", command.c_str());
}

// A copy of the game folder whose Video.ini asks for the size.
std::string gameFolder(int width, int height) {
    fs::path dir = fs::temp_directory_path() /
                   ("quorvex-bench-cpu-" + std::to_string(getpid()) + "-" + std::to_string(width));
    if (fs::exists(dir / "Video.ini")) return dir;
    fs::create_directories(dir);
    for (const auto& entry : fs::directory_iterator(QUORVEX_GAME_DIR)) {
        if (entry.path().filename() != "Video.ini")
            fs::create_symlink(entry.path(), dir / entry.path().filename());
    }
    std::ofstream(dir / "Video.ini") << "32 " << width << " " << height << " 0\n";
    return dir;
}

pid_t start(const std::vector<std::string>& args, const std::string& folder, bool unpaced) {
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) envStrings.push_back(*e);
    if (unpaced) envStrings.push_back("QUORVEX_UNPACED=1");
    std::vector<char*> argv, envp;
    std::vector<std::string> a = args;
    for (std::string& s : a) argv.push_back(s.data());
    argv.push_back(nullptr);
    for (std::string& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

enum Program { GameMenu, GamePlay, BarePacedDraw, BarePacedIdle };

void BM_Cpu(benchmark::State& state, Program program, bool unpaced) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs DISPLAY (scripts/bench.sh starts an X server)");
        return;
    }
    int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    std::string folder = gameFolder(width, height);
    std::vector<std::string> args;
    if (program == GameMenu || program == GamePlay)
        args = {folder + "/quorvex"};
    else
        args = {QUORVEX_BARE_WINDOW, std::to_string(width), std::to_string(height),
                program == BarePacedDraw ? "paced-draw" : "paced-idle"};
    double percent = 0;
    for (auto _ : state) {
        // In the menu the pointer rests off every button; in play over the window.
        xdotool(program == GamePlay
                    ? "mousemove " + std::to_string(width / 2) + " " + std::to_string(height / 2)
                    : "mousemove 5 5");
        pid_t pid = start(args, folder, unpaced);
        if (pid < 0) {
            state.SkipWithError("cannot start the program");
            break;
        }
        std::this_thread::sleep_for(SETTLE);
        if (program == GamePlay) {
            xdotool("mousemove " + std::to_string(width / 2 + 1) + " " +
                    std::to_string(height / 2));
            // Without a window manager nothing gives the new window the keyboard.
            xdotool("search --sync --name '^Quorvex$' windowfocus");
            // Held for a while: a press and release within one frame would be lost.
            xdotool("keydown Escape");
            std::this_thread::sleep_for(milliseconds(200));
            xdotool("keyup Escape");
            std::this_thread::sleep_for(milliseconds(500));
        }
        double before = cpuNanoseconds(pid);
        auto t0 = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(WINDOW);
        double after = cpuNanoseconds(pid);
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        int status = 0;
        bool alive = waitpid(pid, &status, WNOHANG) == 0;
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        if (!alive) {
            state.SkipWithError("the program ended by itself");
            break;
        }
        percent = 100.0 * (after - before) / 1e9 / wall;
        state.SetIterationTime(wall);
    }
    state.counters["cpu_percent"] = percent;
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Args({800, 600})
        ->Args({1280, 1024})
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kSecond);
}
BENCHMARK_CAPTURE(BM_Cpu, menu, GameMenu, false)->Apply(sizes);
BENCHMARK_CAPTURE(BM_Cpu, menu_unpaced, GameMenu, true)->Apply(sizes);
BENCHMARK_CAPTURE(BM_Cpu, play, GamePlay, false)->Apply(sizes);
BENCHMARK_CAPTURE(BM_Cpu, bare_paced_draw, BarePacedDraw, false)->Apply(sizes);
BENCHMARK_CAPTURE(BM_Cpu, bare_paced_idle, BarePacedIdle, false)->Apply(sizes);
}  // namespace
