#pragma once

#include <SDL.h>

// The Linux program's results box (sdl_results.cpp): a small modal window
// with a text and an OK button, kept above the game window.

// The caller runs the loop that keeps the game going while it is open.
struct ResultsBox {
    void* window;  // the FLTK window
    int dismissed;
};

// Centred on its owner, the game window (the screen for none), and kept
// above it. The record must stay in place until CloseResultsBox: the box's
// buttons write into it.
void OpenResultsBox(ResultsBox* box, const char* text, const char* caption, SDL_Window* owner);
// Serves the box's pending events without waiting; returns 1 while it is still open.
int ResultsBoxOpen(ResultsBox* box);
void CloseResultsBox(ResultsBox* box);
// Runs the box over its owner until it is dismissed, the game ticking and
// drawing meanwhile.
void RunResultsBox(const char* text, const char* caption, SDL_Window* owner);
