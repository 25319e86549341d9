// The Windows game window: the display mode, the window and its pixel
// format, the window procedure, and the services the game events and the
// renderer ask of this shell.
#include <windows.h>

#include <cstdint>

#include "game/game.h"
#include "render/render.h"
#include "shell/events.h"
#include "shell/input.h"
#include "shell/platform.h"
#include "shell/win32/win_display.h"
#include "shell/win32/win_shell.h"

HDC hDC = nullptr;
HWND gameWindow = nullptr;

namespace {

// Null until the first CreateGLWindow, which registers the window class once.
HINSTANCE moduleHandle = nullptr;

// The record as it was before the ICM and panning fields were added; the
// system still accepts it and reads no further.
constexpr WORD kDevModeSize = 148;

// The display-mode request of this shell: a temporary mode for the game, or
// with null the mode stored in the registry.
bool RequestDisplayMode(const DisplayMode* mode) {
    if (mode == nullptr) return ChangeDisplaySettingsA(nullptr, 0) == DISP_CHANGE_SUCCESSFUL;
    DEVMODEA request = {};
    request.dmSize = kDevModeSize;
    request.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    request.dmBitsPerPel = mode->bitsPerPixel;
    request.dmPelsWidth = mode->width;
    request.dmPelsHeight = mode->height;
    return ChangeDisplaySettingsA(&request, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL;
}

// The depth of the desktop as it is now, 0 if the system does not say.
int DesktopBitsPerPixel() {
    DEVMODEA current = {};
    current.dmSize = sizeof current;
    if (!EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &current)) return 0;
    return static_cast<int>(current.dmBitsPerPel);
}

// The game window's procedure: keys, characters, timer and close request.
LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        // Keys go through the shared input module, which hands on only the
        // game's, so every program records the same demo of one play.
        case WM_KEYDOWN:
            ControlDown(static_cast<int>(wParam));
            return 0;
        case WM_KEYUP:
            ControlUp(static_cast<int>(wParam));
            return 0;
        case WM_SYSKEYUP:
            // A game key let go while Alt is held comes up as a system key:
            // it is released all the same, or the player would turn on and
            // on. The default handler still gets it, for the Alt menu.
            ControlUp(static_cast<int>(wParam));
            break;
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
    return DefWindowProcA(window, message, wParam, lParam);
}

void RegisterGameClass(const char* title) {
    WNDCLASSA windowClass = {};
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = WndProc;
    windowClass.hInstance = moduleHandle;
    windowClass.hIcon = LoadIconA(moduleHandle, MAKEINTRESOURCEA(QUIBO_ICON_ID));
    windowClass.hCursor = LoadCursorA(nullptr, IDC_CROSS);
    // No brush: the background is never erased, every frame covers it.
    windowClass.lpszClassName = title;
    RegisterClassA(&windowClass);
}

void SetGLPixelFormat() {
    PIXELFORMATDESCRIPTOR request = {};
    request.nSize = sizeof request;
    request.nVersion = 1;
    request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    request.iPixelType = PFD_TYPE_RGBA;
    request.cColorBits = 16;
    request.cDepthBits = 16;
    SetPixelFormat(hDC, ChoosePixelFormat(hDC, &request), &request);
}

}  // namespace

HWND CreateGLWindow(const char* title, int width, int height) {
    if (game.fullScreen) EnterFullScreenMode(width, height, DesktopBitsPerPixel(), RequestDisplayMode);
    if (moduleHandle == nullptr) {
        moduleHandle = GetModuleHandleA(nullptr);
        RegisterGameClass(title);
    }

    DWORD style = WS_POPUP;
    int x = 0;
    int y = 0;
    if (!game.fullScreen) {
        // Without the pop-up or child bit the system adds a caption and a thin border.
        style = WS_SYSMENU;
        x = GetSystemMetrics(SM_CXSCREEN) / 2 - width / 2;
        y = GetSystemMetrics(SM_CYSCREEN) / 2 - height / 2;
    }
    HWND window = CreateWindowExA(0, title, title, style, x, y, width, height,
                                  nullptr, nullptr, moduleHandle, nullptr);
    if (window == nullptr) return nullptr;

    hDC = GetDC(window);
    SetGLPixelFormat();
    return window;
}

void PlatformSetTitle(const char* text) {
    SetWindowTextA(gameWindow, text);
}

void PlatformShowResults(const char* text, const char* caption) {
    // Owned by the game window: its modal loop keeps the timer messages flowing.
    MessageBoxA(gameWindow, text, caption, 0);
}

void PlatformSetDisplayMode(int width, int height, int bitsPerPixel) {
    RestoreDisplayMode({width, height, bitsPerPixel}, RequestDisplayMode);
}

void PlatformShowCursor() {
    ShowCursor(TRUE);
}

void PlatformStopTimer() {
    KillTimer(gameWindow, kGameTimer);
}

void PlatformShowError(const char* text) {
    MessageBoxA(gameWindow, text, "Quibo demo", MB_OK | MB_ICONERROR);
}

void PlatformQuit(int exitCode) {
    PostQuitMessage(exitCode);
}

std::int64_t PlatformClockNs() {
    LARGE_INTEGER count;
    LARGE_INTEGER hz;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&hz);
    // In two parts: the count times 10^9 would overflow within hours.
    const std::int64_t whole = count.QuadPart / hz.QuadPart;
    const std::int64_t part = count.QuadPart % hz.QuadPart;
    return whole * 1000000000 + part * 1000000000 / hz.QuadPart;
}

int PlatformShowTimedemoResult(const char* line) {
    MessageBoxA(gameWindow, line, "Quibo timedemo", MB_OK);
    return 1;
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
