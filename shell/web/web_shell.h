#pragma once

#include "shell/input.h"

// The web page's shell on Emscripten: what its files give each other. The
// page's own script (page.js) holds the form, the boxes and the downloads;
// these are the game's side of it.

// web_keys.cpp: a DOM key event as the shared input module takes it.
struct WebKeyEvent {
    int keyCode;
    int pressed;
    int ctrl, shift, alt;
};

KeyRecord TranslateWebKey(const WebKeyEvent& event);

// web_page.cpp: the page's services, the canvas and the GL context.

// Room for the reason a canvas gives no GL context.
constexpr int kCanvasErrorSize = 200;

// Sizes the canvas to width x height pixels and makes its WebGL context
// current; full screen asks the browser to show the canvas on the whole
// screen. 0 with the reason in error when WebGL cannot be had.
int CreateCanvasContext(int width, int height, int fullScreen, char* error, int errorSize);
// The same context on the canvas left hidden, for a check that draws nothing. 1 when made.
int CreateHiddenContext(int width, int height);
// The screen's size, as the desktop size of the other programs.
void ScreenSize(int* width, int* height);
// Shows the results box while the events layer holds one open, hides it after.
void SyncResultsBox();
// Says on the page why the game cannot start.
void ShowStartFailure(const char* text);
// The shared start of the game; a model file it cannot read is said on the
// page, which file and why, and what the game plays without is listed with
// the page's messages. 1 when the game is up.
int StartGameOrSay();

// web_main.cpp: the game's loop. On each animation frame the ticks due by
// the time elapsed (shell/pace.h) run TimerTick; a timed demo's run one after
// another instead, each drawn, as fast as the page can run them. Keys,
// touches and the pad
// reach the events layer through the input module.
void StartGameLoop();
// Ends the loop for good: no more ticks, and none of this game's listeners
// left on the page (Play again starts a new instance).
void EndGameLoop();
// The loop's ticks so far, paused ones not counted: a frame's tick outside
// the trace mode.
extern int playTicks;

// web_pad.cpp: every pad in the standard layout onto the shared pad table,
// read once a tick; while the results box is open (boxOpen) pads only let
// go. 1 when a pad pressed the box's OK; the table's full screen button asks
// the page to go in or out of full screen.
int PollPads(int boxOpen);

// web_trace.cpp: trace mode, and the check of a kept recording (WebCheck).
// While a trace runs, the frame of each tick may be saved, and the game's end
// ends the run instead of the page.
extern int traceRunning;
extern int traceTick;
void TraceQuit();

// web_audio.cpp: the sound, the shared mixer on Web Audio. Opened as the game
// starts (not for a timed demo or a trace); after every tick its block; M
// mutes and unmutes; paused or hidden, the page is silent.
void OpenWebSound();
void PlayWebSound();
void ToggleWebMute();
