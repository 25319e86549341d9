#pragma once

// Waits for events and hands each to the game until PlatformQuit; returns the exit code.
int RunEventLoop();
// The results box's loop: the game keeps ticking and drawing until the box is dismissed.
void RunResultsBox(const char* text, const char* caption);
