// The Windows program's start: the process entry, WinMain and the message loop.
#include <windows.h>
#include <mmsystem.h>

#include <cstdlib>

#include "game/game.h"
#include "shell/events.h"
#include "shell/options.h"
#include "shell/player.h"
#include "shell/recorder.h"
#include "shell/start.h"
#include "shell/timedemo.h"
#include "shell/win32/win_shell.h"

namespace {

// Windows serves a window timer on the system clock's tick, 15.6 ms unless a
// program asks for a finer one; at 1 ms the timer keeps its kTimerFloorMs on every
// desktop, as under Wine.
constexpr UINT kTimerResolutionMilliseconds = 1;

void EndTimerResolution() {
    timeEndPeriod(kTimerResolutionMilliseconds);
}

// Paired with its end on every way out of the process, the failures that exit
// from deep in start-up included.
void BeginTimerResolution() {
    if (timeBeginPeriod(kTimerResolutionMilliseconds) == TIMERR_NOERROR) std::atexit(EndTimerResolution);
}

// Polls for messages without blocking and dispatches them until the quit
// message; returns its exit code.
int RunMessageLoop() {
    MSG message;
    for (;;) {
        // Polling on purpose: the loop keeps one processor busy and never waits.
        if (!PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) continue;
        if (GetMessageA(&message, nullptr, 0, 0) == 0) return static_cast<int>(message.wParam);
        // Turns key presses into the WM_CHAR messages of the typed commands.
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// A timed demo has no timer: every message that came is handled, then the
// next tick runs at once.
int RunTimedemoLoop() {
    MSG message;
    for (;;) {
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) return static_cast<int>(message.wParam);
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        TimerTick();
    }
}

// Where the driver offers it, a swap that does not wait for the screen's refresh.
void SwapWithoutWaiting() {
    using SwapInterval = BOOL(WINAPI*)(int);
    const auto proc = reinterpret_cast<void*>(wglGetProcAddress("wglSwapIntervalEXT"));
    if (proc) reinterpret_cast<SwapInterval>(proc)(0);
}

}  // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR commandLine, int nCmdShow) {
    if (const int failed = StartDemoFromCommandLine(commandLine, "quibo.exe (Windows)")) return failed;
    // If the dialog cannot be shown, the default settings stand; a demo that
    // plays brings its own.
    if (!DemoPlaying()) DialogBoxParamA(hInstance, MAKEINTRESOURCEA(SETUP_DIALOG_ID), nullptr, SetupDlgProc, 0);
    BeginDemoRecording();
    // The desktop size before any switch, for CloseGame to put back.
    screenWidth = GetSystemMetrics(SM_CXSCREEN);
    screenHeight = GetSystemMetrics(SM_CYSCREEN);

    const int* size = game.resolutions[game.resIndex];
    HWND window = CreateGLWindow("Quibo !", size[0], size[1]);
    if (window == nullptr) std::exit(1);
    gameWindow = window;

    ShowCursor(FALSE);
    ShowWindow(window, nCmdShow);
    BeginTimerResolution();
    // Timer messages come only through the loop, so the first tick waits
    // until everything below is ready.
    if (!TimedemoRunning()) SetTimer(window, kGameTimer, kTickRequestMs, nullptr);
    // Start-up takes the window's device context itself; with CS_OWNDC it
    // is the very one CreateGLWindow gave its pixel format.
    hDC = GetDC(window);
    wglMakeCurrent(hDC, wglCreateContext(hDC));
    if (TimedemoRunning()) SwapWithoutWaiting();

    // A model file that cannot be read ends the program with 1, silently.
    StartReport report;
    if (!StartGame(&report)) return 1;

    return TimedemoRunning() ? RunTimedemoLoop() : RunMessageLoop();
}

// The process entry: the runtime calls main, which hands the rest of the
// command line to WinMain. A shortcut or Explorer starts the program by its
// quoted full path, which may hold blanks ("C:\Users\First Last\...").
int main() {
    char* line = GetCommandLineA();
    std::exit(WinMain(GetModuleHandleA(nullptr), nullptr, line + SkipProgramName(line), SW_SHOWNORMAL));
}
