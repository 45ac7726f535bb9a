#pragma once
// The player's choices kept for the next start, in Options.ini of the game
// folder: plain text, one "Name value" pair a line. For now the only one is
// "Sound on" or "Sound off". A missing or damaged file, an unknown name or
// value, all mean the defaults (sound on).

constexpr const char* OPTIONS_FILE = "Options.ini";

// Whether the file at `path` asks for sound: true unless it holds "Sound off"
// (the last Sound line counts; names and values in any case).
bool readSoundOption(const char* path);
// Start-up: sound muted or not as Options.ini says.
void readOptions();
// Replaces Options.ini (the target of a link) atomically with the choices
// in effect. Says so on stderr when it cannot; the choice holds for this run.
bool writeOptions();
// The M key: sound off or on again, kept in Options.ini, and a caption says which.
void toggleSound();
