#include "game/totals.h"

#include <cstdio>

#include "core/game_state.h"
#include "platform/files.h"
#include "platform/services.h"

void readTotals() {
    FILE* file = std::fopen(TOTALS_FILE, "r");
    if (!file) {
        showMessageBox("Error", "Not file Scores.ini");
        return;
    }
    // A total that cannot be read stays 0; the first one read is kept.
    int score = 0, bricks = 0;
    int read = std::fscanf(file, "%d %d", &score, &bricks);
    if (read >= 1) gameState.totalScore = score;
    if (read >= 2) gameState.totalBricks = bricks;
    std::fclose(file);
}

bool writeTotals() {
    char text[32];
    int length =
        std::snprintf(text, sizeof text, "%d %d", gameState.totalScore, gameState.totalBricks);
    if (replaceFileAtomically(TOTALS_FILE, text, static_cast<size_t>(length))) return true;
    showMessageBox("Error", "Could not save the totals to Scores.ini.");
    return false;
}
