#include <windows.h>

#include <cstdlib>

#include "game/game_state.h"
#include "render/scene.h"
#include "shell/events.h"
#include "shell/win32/gl_window.h"
#include "shell/win32/message_loop.h"
#include "shell/win32/setup_dialog.h"
#include "texture/texture_table.h"

namespace {

constexpr UINT kTickMilliseconds = 6;

}  // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int nCmdShow) {
    // If the dialog cannot be shown, the default settings stand.
    DialogBoxParamA(hInstance, MAKEINTRESOURCEA(kSetupDialog), nullptr, SetupDlgProc, 0);
    texTable.texFilter = game.bilinear ? GL_LINEAR : GL_NEAREST;
    // The desktop size before any switch, for CloseGame to put back.
    screenWidth = GetSystemMetrics(SM_CXSCREEN);
    screenHeight = GetSystemMetrics(SM_CYSCREEN);

    const int* size = game.resolutions[game.resIndex];
    HWND window = CreateGLWindow("Quibo !", size[0], size[1]);
    if (window == nullptr) std::exit(1);
    gameWindow = window;

    ShowCursor(FALSE);
    ShowWindow(window, nCmdShow);
    // Timer messages come only through the loop, so the first tick waits
    // until everything below is ready.
    SetTimer(window, kGameTimer, kTickMilliseconds, nullptr);
    hDC = GetDC(window);
    wglMakeCurrent(hDC, wglCreateContext(hDC));

    LoadScene();
    PlaceRobots();

    return RunMessageLoop();
}
