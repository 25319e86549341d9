#pragma once

#include "demo/demo.h"

// The game events, platform-free. Key codes are Win32 virtual-key numbers,
// characters their character codes, as shell/keys.h names them.

// Desktop size recorded by start-up before any display switch.
extern int screenWidth;
extern int screenHeight;

// What the platform received. Each is recorded while a demo records; while
// one plays, keys and characters are ignored (but Esc) and the timer plays
// the demo's next events instead.
void KeyDown(int virtualKey);
void KeyUp(int virtualKey);
// 1 for a key that holds one of the game's flags: arrows, Ctrl, Z, X.
int IsGameKey(int virtualKey);
// 1 while the game holds that key down (0 for a key the game doesn't use).
int GameKeyHeld(int virtualKey);
void CharTyped(int code);
// Title from the scores before the tick, one tick, one frame. A shell that
// runs several ticks for one frame it shows draws only the last: the others
// are run unseen (SkipScene), which leaves the game as drawing would.
void TimerTick(int seen = 1);

// The clock. Every program asks for a timer of 6 ms; a window timer raises
// a period below 10 ms to 10 ms, so the game plays 100 ticks a second, and
// the Linux program's timer and the page's loop keep to the same.
constexpr int kTickRequestMs = 6;
constexpr int kTimerFloorMs = 10;
constexpr int kTicksPerSecond = 1000 / kTimerFloorMs;
// Space after a capture: results box (full screen only), then scores, robots
// and player back to their start; everything else keeps its value.
void NewGame();
// Esc and the close request: restore the display, cursor, stop timer, quit.
void CloseGame();

// The pause: while it is on, a timer event runs no tick, draws no frame and
// is not recorded; keys and characters still are. Going on lets go of every
// held key (each recorded as its release) and puts " (paused)" after the
// score in the title; going off puts the score title back. A demo that plays
// is never paused.
void SetPaused(int paused);
int GamePaused();

// What the events do to the game, unrecorded: a demo's or a script's events.
// A tick command runs no tick here; RunTimerTick does one.
void RunDemoCommand(const DemoCommand& command);
void RunTimerTick(int seen = 1);
// The steps of CloseGame, ending the process with the given code.
void EndGame(int exitCode);

// 1 when the results box's dismissal comes as an event of its own (the `ok`
// of a demo or script) instead of from a box on the screen, which is then not
// shown; the game ticks on with the box open until the `ok`. A demo that
// plays sets it, as does the replay program.
extern int resultsByScript;

// The events layer as at start-up: no results box open, not paused, no
// desktop size, the box's dismissal not scripted (for tests, which play many
// games in one process).
void ResetEventState();

// The text of a results box that waits for the script's `ok`
// (resultsByScript), while it is open; null when none is.
const char* ScriptedResultsText();
