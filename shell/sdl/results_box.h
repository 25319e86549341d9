#pragma once

// The results notice: a small modal window with a text and an OK button,
// kept above the game window. The caller runs the loop that keeps the game
// going while it is open.
struct ResultsBox {
    void* window;  // the FLTK window
    int dismissed;
};

// ownerWindow is the X window id of the game window, 0 for none. The record
// must stay in place until CloseResultsBox: the box's buttons write into it.
void OpenResultsBox(ResultsBox* box, const char* text, const char* caption, unsigned long ownerWindow);
// Serves the box's pending events without waiting; returns 1 while it is still open.
int ResultsBoxOpen(ResultsBox* box);
void CloseResultsBox(ResultsBox* box);
