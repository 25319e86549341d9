/*
 * Creates the game's window, ready for an OpenGL context, and owns the handles the rest of the
 * shell uses. CreateGLWindow registers the class on its first call, then creates the window, takes
 * its device context into hDC and sets the pixel format there. The caller makes the GL context
 * afterwards.
 */
#include "shell/win32/gl_window.h"

#include "game/game_state.h"
#include "shell/win32/display_mode.h"
#include "shell/win32/window_proc.h"

HINSTANCE moduleHandle = nullptr;
HDC hDC = nullptr;
HWND gameWindow = nullptr;

namespace {

void RegisterGameClass(const char* title) {
    WNDCLASSA windowClass = {};
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = WndProc;
    windowClass.hInstance = moduleHandle;
    windowClass.hIcon = LoadIconA(moduleHandle, MAKEINTRESOURCEA(101));
    windowClass.hCursor = LoadCursorA(nullptr, IDC_CROSS);
    // No brush: the background is never erased, every frame covers it.
    windowClass.lpszClassName = title;
    RegisterClassA(&windowClass);
}

void SetGLPixelFormat() {
    PIXELFORMATDESCRIPTOR request = {};
    request.nSize = 40;
    request.nVersion = 1;
    request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    request.iPixelType = PFD_TYPE_RGBA;
    request.cColorBits = 16;
    request.cDepthBits = 16;
    SetPixelFormat(hDC, ChoosePixelFormat(hDC, &request), &request);
}

}  // namespace

HWND CreateGLWindow(const char* title, int width, int height) {
    if (game.fullScreen) SwitchDisplayMode(width, height, 16);
    // The null handle also marks the class as not yet registered. The first title becomes the
    // class name, so later calls must pass the same one.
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
        // Centres the window: a 1024 wide screen and a width of 640 give 512 - 320 = 192.
        x = GetSystemMetrics(SM_CXSCREEN) / 2 - width / 2;
        y = GetSystemMetrics(SM_CYSCREEN) / 2 - height / 2;
    }
    HWND window = CreateWindowExA(0, title, title, style, x, y, width, height,
                                  nullptr, nullptr, moduleHandle, nullptr);
    if (window == nullptr) return nullptr;

    hDC = GetDC(window);
    // Must come before wglCreateContext, which needs a pixel format on the device context.
    SetGLPixelFormat();
    return window;
}
