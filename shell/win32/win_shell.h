#pragma once

#include <windows.h>

#include "shell/resources.h"

// What the Windows program's start-up takes from its window and dialog files.

// The game window's own device context (CS_OWNDC): valid for its whole life.
extern HDC hDC;
// The window the platform services act on, set by start-up.
extern HWND gameWindow;

// Timer 1 of the game window: each of its messages is one tick and one frame.
constexpr UINT_PTR kGameTimer = 1;

// Switches the display first when full screen was chosen, then creates the
// hidden window with an OpenGL pixel format on hDC. Null if creation fails.
HWND CreateGLWindow(const char* title, int width, int height);

// Dialog SETUP_DIALOG_ID of shell/resources.h. Shows the settings of the game state when it opens and stores them on Start.
INT_PTR CALLBACK SetupDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
