#pragma once

#include "shell/demo.h"
#include "vrml/vrml.h"

// The game events, platform-free. Key codes are Win32 virtual-key numbers,
// characters their character codes, as shell/keys.h names them.

// Desktop size recorded by start-up before any display switch.
extern int screenWidth;
extern int screenHeight;

// The game's start once a GL context is current, the same for every program:
// the texture filter from the settings, the scene, the robots at their start.
// 1, or 0 with the model file that could not be read in failure: the program
// cannot go on, and says so its own way.
int StartGame(VRMLFailure* failure);

// What the platform received. Each is recorded while a demo records; while
// one plays, keys and characters are ignored (but Esc) and the timer plays
// the demo's next events instead.
void KeyDown(int virtualKey);
void KeyUp(int virtualKey);
// 1 for a key that holds one of the game's flags: arrows, Ctrl, Z, X.
int IsGameKey(int virtualKey);
// The pause's release: every held game key let go through KeyUp (so recorded).
void ReleaseHeldKeys();
void CharTyped(int code);
// Title from the scores before the tick, one tick, one frame. A shell that
// runs several ticks for one frame it shows draws only the last: the others
// are run unseen (SkipScene), which leaves the game as drawing would.
void TimerTick(int seen = 1);
// Space after a capture: results box (full screen only), then scores, robots
// and player back to their start; everything else keeps its value.
void NewGame();
// Esc and the close request: restore the display, cursor, stop timer, quit.
void CloseGame();

// What the events do to the game, unrecorded: a demo's or a script's events.
// A tick command runs no tick here; RunTimerTick does one.
void RunDemoCommand(const DemoCommand& command);
void RunTimerTick(int seen = 1);
// The steps of CloseGame, ending the process with the given code.
void EndGame(int exitCode);

// The text of a results box that waits for the script's `ok`
// (resultsByScript), while it is open; null when none is.
const char* ScriptedResultsText();
