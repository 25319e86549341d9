#pragma once

#include <windows.h>

// Control ids of dialog resource 1000.
constexpr int kSetupDialog = 1000;
constexpr int kFirstSizeButton = 2000;  // 2000 + i stands for resolutions[i]
constexpr int kLastSizeButton = 2004;
constexpr int kBilinearBox = 2010;
constexpr int kFullScreenBox = 2011;

// Shows the settings of the game state when it opens and stores them on Start.
INT_PTR CALLBACK SetupDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
