/*
 * Defines the shared game state and a saturating add, which compares before adding so that the sum
 * cannot overflow.
 */
#include "core/game_state.h"

GameState gameState;
uint8_t keyDown[256];

int addToTotal(int total, int amount) {
    return total > MAX_TOTAL - amount ? MAX_TOTAL : total + amount;
}
