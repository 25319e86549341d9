// The services the game events and the renderer ask of the Windows shell.
#include <windows.h>

#include "render/render_host.h"
#include "shell/platform.h"
#include "shell/win32/display_mode.h"
#include "shell/win32/gl_window.h"

void PlatformSetTitle(const char* text) {
    SetWindowTextA(gameWindow, text);
}

void PlatformShowResults(const char* text, const char* caption) {
    // Owned by the game window: its modal loop keeps the timer messages flowing.
    MessageBoxA(gameWindow, text, caption, 0);
}

void PlatformSetDisplayMode(int width, int height, int bitsPerPixel) {
    SwitchDisplayMode(width, height, bitsPerPixel);
}

void PlatformShowCursor() {
    ShowCursor(TRUE);
}

void PlatformStopTimer() {
    KillTimer(gameWindow, kGameTimer);
}

void PlatformQuit(int exitCode) {
    PostQuitMessage(exitCode);
}

void HostDrawingAreaSize(int* width, int* height) {
    RECT client;
    GetClientRect(gameWindow, &client);
    *width = client.right;
    *height = client.bottom;
}

void HostPresentFrame() {
    SwapBuffers(hDC);
}
