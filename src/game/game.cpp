/*
 * Defines the one game instance; its tables live for the whole run.
 */
#include "game/game.h"

Game game;
