#pragma once

#include "demo/demo.h"

// The player: a demo's events for the events layer to run, its whole file
// checked before the game starts and every checkpoint held against the game
// as it plays. It calls nothing above it.

// No demo: what a start begins with.
void ResetPlayer();
// Opens the demo and reads and checks all of it, then takes its settings
// into the game. 0 to go on, else 2 after PlatformShowError has said why.
int StartPlaying(const char* path);
// 1 while a demo plays: no setup dialog, and the keyboard is not the game's.
int DemoPlaying();
// 1 once the played demo has given its last event or reached its end, with
// every checkpoint met.
int DemoPlayedToEnd();
// The played demo's next event, a tick being one timer event, with the
// checkpoints checked on the way (the tick given out before counted first):
// 1 with it in command. 0 when nothing more plays: exitCode is then what the
// game ends with now (0 at the demo's end, 1 for a checkpoint the game does
// not meet and 2 for a line that cannot be read, each said first), or -1
// when the demo had already ended.
int NextDemoCommand(DemoCommand* command, int* exitCode);
