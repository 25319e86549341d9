/*
 * Turns the game window's messages into calls on the game's events and leaves the rest to the
 * system.
 */
#include "shell/win32/window_proc.h"

#include "shell/events.h"

LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_KEYDOWN:
            // Auto-repeat sends this again while a key is held, so several calls can precede one
            // KeyUp.
            KeyDown(static_cast<int>(wParam));
            return 0;
        case WM_KEYUP:
            KeyUp(static_cast<int>(wParam));
            return 0;
        case WM_CHAR:
            CharTyped(static_cast<int>(wParam));
            break;
        case WM_TIMER:
            TimerTick();
            break;
        case WM_CLOSE:
            // Not passed on: the window stays until the process ends.
            CloseGame();
            return 0;
        default:
            break;
    }
    // Characters and timer ticks also end here, after their event call.
    return DefWindowProcA(window, message, wParam, lParam);
}
