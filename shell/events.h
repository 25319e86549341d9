#pragma once

// The game events, platform-free. Key codes are Win32 virtual-key numbers,
// characters their character codes.

// Diffuse colour of light 0 as the brightness keys leave it.
extern float diffuseLevel[4];
// Desktop size recorded by start-up before any display switch.
extern int screenWidth;
extern int screenHeight;

// The game's start once a GL context is current, the same for every program:
// the texture filter from the settings, the scene, the robots at their start.
void StartGame();

void KeyDown(int virtualKey);
void KeyUp(int virtualKey);
void CharTyped(int code);
// Title from the scores before the tick, one tick, one frame.
void TimerTick();
// Space after a capture: results box (full screen only), then scores, robots
// and player back to their start; everything else keeps its value.
void NewGame();
// Esc and the close request: restore the display, cursor, stop timer, quit.
void CloseGame();
