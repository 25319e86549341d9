#pragma once

#include <windows.h>

// The game window's procedure: keys, characters, timer and close request.
LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
