#pragma once

// Timed demos (--timedemo FILE): a demo played as --playdemo plays it, every
// checkpoint checked on the way, but with no timer: the shell runs each timer
// event as soon as the frame before is shown, and at the demo's end the
// result line (shell/frame_times.h) says how fast that went. The clock is the
// platform's (PlatformClockNs); the result goes to the platform
// (PlatformShowTimedemoResult) and, where a log is named, onto its end.

// 1 from the start of a timed demo on: the shell runs TimerTick at once after
// each frame, never waiting on a timer, with no setup dialog.
int TimedemoRunning();
// From the start (shell/options.h) once the demo to time is open: opens the log where one is
// named (made if missing; what it holds is kept, the result goes after it).
// 0 to go on, else the exit code (1) after PlatformShowError has said why.
int StartTimedemo(const char* logPath);
// No timed demo, no log: start-up's first step.
void ResetTimedemo();
// Around each timer event of the demo: the first starts the clock; each
// frame shown ends the time of one frame.
void TimedemoTimerEvent();
void TimedemoFrameShown();
// From EndGame, which says whether the demo was played to its end: only then
// is the result line added to the log and shown. Returns the exit code the
// game ends with: 1 where the line cannot be written or shown (said first),
// else exitCode.
int FinishTimedemo(int exitCode, int playedToEnd);
