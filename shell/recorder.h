#pragma once

#include <cstdint>

#include "demo/demo.h"

// The recorder: every event a game receives, written into a demo as play
// goes (about twice a second), checkpoints included. The events layer hands
// it what it receives; it calls nothing above it.

// No recording: what a start begins with, so nothing of an earlier one
// (a failed recording) carries over.
void ResetRecorder();
// Creates and locks the file to record into, new, beside the one named
// (PATH.recording, or where that is taken PATH.2.recording and on, which is
// said), which it replaces once the recording holds its first checkpoint (a
// missing or empty file or a demo may be replaced, any other file is left
// alone, and so is a read-only one or a link unless replacing is set). 0 to
// go on, else 1 after PlatformShowError has said why. `program` names the
// program in the header.
int StartRecording(const char* path, const char* program, bool replacing);
// After the setup dialog: the header with the chosen settings.
void BeginDemoRecording();
int DemoRecording();
// 1 once a write to the recording failed: the game then ends with exit code 1.
int DemoRecordingFailed();
// Writes one received event; an event that ends the game is preceded by the
// last checkpoint and followed by the file's close. A failed write stops the
// recording with the file cut back to its last whole checkpoint, or, before
// the first, with the named file left as it was.
void RecordDemoEvent(DemoEvent event, int value);
// After each live timer event.
void RecordDemoTick();
// Writes out at once all the recorder holds: nothing may come for a long
// while (a pause), and a crash meanwhile must not take the last ticks with it.
void FlushDemoRecording();
// The recorder writes out what it holds at least every half second by this
// clock, in milliseconds: a steady clock unless a test sets its own (nullptr
// gives the steady one back).
using DemoClock = std::int64_t (*)();
void SetDemoClock(DemoClock clock);
