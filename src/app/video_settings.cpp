/*
 * Turns the numbers in Video.ini into the display size in gameState and, if the flag is set, a
 * full-screen request. refuseUnreachableDisplayMode runs later and compares that request with the
 * window that was actually made.
 */
#include "app/video_settings.h"

#include <cstdio>

#include "core/game_state.h"
#include "platform/services.h"
#include "platform/text_file.h"
#include "platform/window.h"

// Width and height are checked separately, so a mixed pair such as 320 x 1024 is accepted.
bool isAcceptedWidth(long width) {
    return width == 320 || width == 640 || width == 800 || width == 1024 || width == 1280;
}

bool isAcceptedHeight(long height) {
    return height == 240 || height == 480 || height == 600 || height == 768 || height == 1024;
}

void readVideoSettings(const char* path) {
    FILE* file = openTextFile(path);
    if (!file) {
        showMessageBox("Error", "Video.ini not found");
        requestQuit();
        return;
    }
    long bitsPerPixel = 0, width = 0, height = 0, fullScreen = 0;
    // A width or height that cannot be read counts as one that is not
    // accepted; a missing full-screen flag leaves the desktop alone.
    int fields = std::fscanf(file, "%ld %ld %ld %ld", &bitsPerPixel, &width, &height, &fullScreen);
    std::fclose(file);
    if (fields < 4) fullScreen = 0;
    // With "32 800 600" fields is 3 and the size is used in a window. An empty file gives EOF,
    // which is negative and refused here too.
    if (fields < 3 || !isAcceptedWidth(width) || !isAcceptedHeight(height)) {
        showMessageBox("Error", "Video mode is not correct!");
        exitProcessNow();
        return;
    }
    gameState.screenWidth = static_cast<uint32_t>(width);
    gameState.screenHeight = static_cast<uint32_t>(height);
    if (fullScreen != 0) {
        requestDisplayMode(static_cast<int>(bitsPerPixel), gameState.screenWidth,
                           gameState.screenHeight);
    }
}

void refuseUnreachableDisplayMode() {
    int bitsPerPixel;
    uint32_t width, height;
    // Nothing to refuse when no mode was requested or the window did go full screen.
    if (!displayModeRequested(&bitsPerPixel, &width, &height) || gameWindowFullScreen()) return;
    if (windowFitsDisplay(width, height)) return;
    // Two ten-digit numbers make 68 characters, so the text fits.
    char text[96];
    std::snprintf(text, sizeof text, "Could not switch the display to %u x %u (Video.ini).", width,
                  height);
    showMessageBox("Error", text);
    exitProcessNow();
}
