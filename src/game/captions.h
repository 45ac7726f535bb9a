#pragma once
// Captions drawn over everything else in the frame, so a player knows where
// they are: the level just loaded, the level just finished, and how a game
// ended (over the menu). They change no game state and take no input.

#include <cstddef>

struct CaptionArea {
    float left, bottom, right, top;
};

// A level was loaded for play: "Level N" for about 1.5 s of game time.
void showLevelStartCaption(int levelNumber);
// The last ball is lost: the run's result over the menu for about 3 s.
void showGameOverCaption(int score, int bricks);
// The first click after a game over takes its caption away.
void dismissGameOverCaption();
void clearCaptions();
// "Sound off" or "Sound on" for about a second of the frame clock, over
// whatever else a caption would say then, in play and over the menu alike.
void showSoundCaption(bool soundOn);

// Advances the fades: the level caption by game time, the game-over caption
// by the frame clock (game time stands still under the menu).
void updateCaptions();
void drawCaptions();

struct Caption {
    const CaptionArea* area;
    char headline[48];
    char subline[64];  // empty when there is none
    float alpha;
};
// What drawCaptions draws this frame; false when it draws nothing.
bool currentCaption(Caption* caption);

// Where the play captions and the game-over caption may draw, clear of the
// HUD bar and of every menu item.
extern const CaptionArea playCaptionArea;
extern const CaptionArea gameOverCaptionArea;

// "1,240 points, 61 bricks".
void formatRunResult(char* out, size_t size, int score, int bricks);
