// Where start-up time and memory go: the game's start-up sequence step by
// step, in the game folder given as the argument, up to its second frame.
// Prints the GL renderer, then one line per step: name, milliseconds,
// resident and peak MiB.
// Then each texture of the manifest once more on its own, to show which
// pictures cost the most. Needs DISPLAY.

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "app/app.h"
#include "app/video_settings.h"
#include "assets/manifest.h"
#include "assets/sound.h"
#include "assets/starfield.h"
#include "assets/text.h"
#include "assets/textures.h"
#include "core/game_state.h"
#include "core/random.h"
#include "game/flow.h"
#include "game/frame.h"
#include "game/game.h"
#include "game/menu.h"
#include "game/totals.h"
#include "platform/clock.h"
#include "platform/cursor.h"
#include "platform/events.h"
#include "platform/gl.h"
#include "platform/window.h"
#include "playfield/level.h"

namespace {
// The game's own playfield, which its frames play on.
Playfield& pf = game.playfield;
using Clock = std::chrono::steady_clock;
Clock::time_point stepStart;

double residentMiB() {
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

void endStep(const char* name) {
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - stepStart).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%s\t%.2f\t%.1f\t%.1f\n", name, ms, residentMiB(),
                static_cast<double>(usage.ru_maxrss) / 1024.0);
    stepStart = Clock::now();
}

void drawOneFrame() {
    Message message;
    while (pollMessage(&message)) windowProc(message);
    advanceFrameClock(millisecondClock());
    renderFrame();
    glFinish();
}

void timeEachTexture() {
    FILE* f = std::fopen("Setting.ini", "r");
    if (!f) return;
    int count = 0;
    char name[MAX_NAME];
    if (std::fscanf(f, "%d", &count) == 1) {
        for (int i = 0; i < count && std::fscanf(f, "%255s", name) == 1; ++i) {
            stepStart = Clock::now();
            loadTexture(name);
            char label[MAX_NAME + 16];
            std::snprintf(label, sizeof label, "texture %s", name);
            endStep(label);
        }
    }
    std::fclose(f);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || chdir(argv[1]) != 0) {
        std::fprintf(stderr, "usage: %s GAME_FOLDER\n", argv[0]);
        return 2;
    }
    stepStart = Clock::now();
    if (!initVideo()) return 1;
    endStep("video system");
    readVideoSettings("Video.ini");
    if (!createGameWindow("Quorvex", gameState.screenWidth, gameState.screenHeight)) return 1;
    endStep("window and GL context");
    std::printf("renderer\t%s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    initAudio();
    hideSystemCursor();
    endStep("audio and cursor");
    loadAssetManifest("Setting.ini");
    endStep("manifest: textures, sounds, levels");
    readTotals();
    loadLevel(pf, "Levels/Level_01.lvl", gameState.cursorX);
    setScoreAndLives(0, 3);
    addMenuButtons();
    gameState.menuVisible = 1;
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    endStep("totals, first level, menu");
    createFontsForWidth(gameState.screenWidth);
    endStep("fonts");
    seedRandom(tickCount());
    buildStarfield();
    endStep("starfield");
    showGameWindow();
    drawOneFrame();
    endStep("first frame");
    drawOneFrame();
    endStep("second frame");
    timeEachTexture();
    return 0;
}
