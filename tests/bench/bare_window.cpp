// The stack the game stands on and none of the game: video, a window with its
// GL context, the audio device, then one cleared frame. Arguments: width,
// height, and "draw" to put one blended, textured quad into that frame, which
// makes the GL driver do its first-draw work.

#include <cstdlib>
#include <cstring>

#include "assets/quad.h"
#include "assets/sound.h"
#include "platform/events.h"
#include "platform/gl.h"
#include "platform/window.h"

namespace {
void drawTexturedQuad() {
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
    drawFullScreenQuad();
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
    glClear(GL_COLOR_BUFFER_BIT);
    if (argc > 3 && std::strcmp(argv[3], "draw") == 0) drawTexturedQuad();
    swapGameWindow();
    return 0;
}
