#pragma once

#include <windows.h>

// Null until the first CreateGLWindow, which registers the window class once.
extern HINSTANCE moduleHandle;
// The game window's own device context (CS_OWNDC): valid for its whole life.
extern HDC hDC;
// The window the platform services act on, set by start-up.
extern HWND gameWindow;

// Timer 1 of the game window: each of its messages is one tick and one frame.
constexpr UINT_PTR kGameTimer = 1;

// Switches the display first when full screen was chosen, then creates the
// hidden window with an OpenGL pixel format on hDC. Null if creation fails.
HWND CreateGLWindow(const char* title, int width, int height);
