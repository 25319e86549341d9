#pragma once

#include <cstdint>

// The few services the game events need from a shell. Each shell (and the
// replay tool) defines them; tests may define recording ones.

void PlatformSetTitle(const char* text);
// Modal box with an OK button; returns once it is dismissed.
void PlatformShowResults(const char* text, const char* caption);
// Switches the display to width x height at the given depth (the desktop size
// at close); a display that refuses it goes back to its own stored mode.
void PlatformSetDisplayMode(int width, int height, int bitsPerPixel);
void PlatformShowCursor();
void PlatformStopTimer();
// Ends the event loop; the process then exits with this code.
void PlatformQuit(int exitCode);
// Says why the program cannot go on as asked (a bad demo or option, a demo
// file that cannot be written, a name it records beside that is taken and
// the other one it records into instead), one line, before the game or in its middle.
void PlatformShowError(const char* text);
// Nanoseconds on a steady clock, for timing a demo: only differences mean anything.
std::int64_t PlatformClockNs();
// Shows a timed demo's result line. 1 once it is shown, 0 after saying why it cannot be.
int PlatformShowTimedemoResult(const char* line);
