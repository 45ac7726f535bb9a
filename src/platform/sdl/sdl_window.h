#pragma once
// What the SDL back end's files share about the game's one window.

#include <SDL.h>

// NULL before createGameWindow, and once another client has destroyed it.
SDL_Window* sdlGameWindow();
// The display that shows the game window; the first one when there is no window.
int sdlGameDisplayIndex();

struct SDL_SysWMmsg;
// A raw window-system event SDL passed on: notes our window's destruction.
void sdlNoteSystemEvent(const SDL_SysWMmsg* message);
// True once after another client has destroyed the window.
bool sdlGameWindowJustDestroyed();
