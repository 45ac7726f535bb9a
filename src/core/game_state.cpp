#include "core/game_state.h"

GameState gameState;
uint8_t keyDown[256];
