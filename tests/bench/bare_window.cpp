// The stack the game stands on and none of the game: video, a window with its
// GL context, the audio device, then one cleared frame. Arguments: width,
// height, and "draw" to put one blended, textured quad into that frame, which
// makes the GL driver do its first-draw work. "paced-draw" and "paced-idle"
// instead run until killed with the game's frame pacer: a cleared frame with
// the quad every refresh, or only waiting for events and the refresh (the
// least any paced loop can cost).

#include <cstdlib>
#include <cstring>

#include "app/frame_pacer.h"
#include "assets/sound.h"
#include "platform/events.h"
#include "platform/frame_timing.h"
#include "platform/gl.h"
#include "platform/window.h"
#include "render/quad.h"

namespace {
void makeQuadTexture() {
    const unsigned char texels[2 * 2 * 4] = {200, 200, 200, 255, 0,   0,   0,   0,
                                             0,   0,   0,   0,   200, 200, 200, 255};
    unsigned texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
}

// The game's loop with nothing of the game in it.
[[noreturn]] void runPaced(bool draw) {
    FramePacer pacer;
    startFramePacer(&pacer, true, displayRefreshRate(), microsecondClock());
    Message message;
    for (;;) {
        while (pollMessage(&message)) {
        }
        uint64_t now = microsecondClock();
        if (now < pacer.nextDueUs) {
            waitForFrameDue(pacer, now);
            continue;
        }
        uint64_t end = now;
        if (draw) {
            glClear(GL_COLOR_BUFFER_BIT);
            drawFullScreenQuad();
            swapGameWindow();
            end = microsecondClock();
        }
        finishFrame(&pacer, end, draw);
    }
}
}  // namespace

int main(int argc, char** argv) {
    int width = argc > 2 ? std::atoi(argv[1]) : 800;
    int height = argc > 2 ? std::atoi(argv[2]) : 600;
    if (width <= 0 || height <= 0) return 2;
    if (!initVideo()) return 1;
    if (!createGameWindow("Quorvex", static_cast<unsigned>(width), static_cast<unsigned>(height)))
        return 1;
    initAudio();
    showGameWindow();
    Message message;
    while (pollMessage(&message)) {
    }
    const char* mode = argc > 3 ? argv[3] : "";
    if (std::strcmp(mode, "draw") == 0 || std::strcmp(mode, "paced-draw") == 0) makeQuadTexture();
    if (std::strncmp(mode, "paced-", 6) == 0) runPaced(std::strcmp(mode, "paced-draw") == 0);
    glClear(GL_COLOR_BUFFER_BIT);
    if (std::strcmp(mode, "draw") == 0) drawFullScreenQuad();
    swapGameWindow();
    return 0;
}
