// The Linux program: setup dialog, game window, GL state and assets, then
// the event loop, in the same order as the Windows start-up.
#include <SDL.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "game/game.h"
#include "shell/demo.h"
#include "shell/events.h"
#include "shell/platform.h"
#include "shell/sdl/sdl_shell.h"

namespace {

constexpr Uint32 kTimerPeriodMs = 6;

void HandleTimer() {
    GameTimerHandled();
    TimerTick();
}

// Keys give characters by themselves, as the Windows translation makes them,
// so SDL's text input is not used: it types nothing with Ctrl held.
void HandleKey(const SDL_KeyboardEvent& event) {
    const int pressed = event.type == SDL_KEYDOWN;
    const WindowsKey key = TranslateKey(event.keysym, pressed);
    if (key.virtualKey) {
        if (pressed) {
            KeyDown(key.virtualKey);
        } else {
            KeyUp(key.virtualKey);
        }
    }
    if (key.character) CharTyped(key.character);
}

void HandleEvent(const SDL_Event& event) {
    if (IsGameTimerEvent(event)) {
        HandleTimer();
        return;
    }
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(event.key);
            break;
        // The close box comes as SDL_QUIT (after a window event that would
        // otherwise close the game a second time), as does a termination signal.
        case SDL_QUIT:
            CloseGame();
            break;
        default:
            break;
    }
}

// The launcher names the data folder in QUIBO_DATA; the game then reads its
// assets from there as from any working directory. Returns 1 when there is
// none to enter or it was entered.
int EnterDataFolder() {
    const char* folder = std::getenv("QUIBO_DATA");
    if (!folder || chdir(folder) == 0) return 1;
    ReportStartFailure("cannot enter the data folder %s: %s", folder, std::strerror(errno));
    return 0;
}

const char* DisplayName() {
    const char* name = std::getenv("DISPLAY");
    return name && *name ? name : "(none)";
}

// SDL names only the drivers it tried; where no X server answers, that is the reason.
int ReportNoDisplay() {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return ReportStartFailure("cannot open a display: DISPLAY is not set");
    if (Display* display = XOpenDisplay(name)) {
        XCloseDisplay(display);
        return ReportStartFailure("cannot open the display %s: %s", name, SDL_GetError());
    }
    return ReportStartFailure("cannot open the display %s: no X server answers there", name);
}

// Waits for events and hands each to the game until PlatformQuit; returns the exit code.
int RunEventLoop() {
    SDL_Event event;
    while (!sdlShell.quitRequested && SDL_WaitEvent(&event)) HandleEvent(event);
    return sdlShell.exitCode;
}

}  // namespace

int main(int argc, char** argv) {
    GameOptions options;
    char error[kDemoErrorSize];
    if (!ParseGameOptions(argc, argv, &options, error)) {
        PlatformShowError(error);
        return 2;
    }
    // Before the data folder: demo file names are taken from where the program was started.
    if (const int failed = StartDemo(options, "quibo (Linux)")) return failed;
    if (!EnterDataFolder()) return 1;
    // A demo that plays brings its own settings.
    if (!DemoPlaying()) RunSetupDialog();
    BeginDemoRecording();

    // Only drivers that put a window on a screen will do: SDL would otherwise
    // fall back to drawing offscreen when there is no display.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
    // The timer starts its own subsystem, so its failure is told as its own.
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return ReportNoDisplay();
    // Puts the desktop mode back however the process ends, a failed model load included.
    std::atexit(SDL_Quit);
    // The results box takes the focus from a full-screen game; that must not minimise it.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");

    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        screenWidth = desktop.w;
        screenHeight = desktop.h;
    }

    const int* size = game.resolutions[game.resIndex];
    sdlShell.window = CreateGameWindow("Quibo !", size[0], size[1]);
    if (!sdlShell.window) {
        return ReportStartFailure("cannot create the %d x %d OpenGL game window on %s: %s", size[0], size[1],
                                  DisplayName(), SDL_GetError());
    }
    SetWindowIconFromPng(sdlShell.window, "quibo.png");

    SDL_ShowCursor(SDL_DISABLE);
    ShowGameWindow(sdlShell.window);
    // Timer events wait in the queue until the loop runs, so the first tick
    // comes after everything below is ready.
    if (!StartGameTimer(kTimerPeriodMs)) {
        return ReportStartFailure("cannot start the game timer: %s", SDL_GetError());
    }

    SDL_GLContext context = SDL_GL_CreateContext(sdlShell.window);
    if (!context) {
        return ReportStartFailure("cannot create an OpenGL context on %s: %s", DisplayName(), SDL_GetError());
    }
    SDL_GL_MakeCurrent(sdlShell.window, context);
    // A swap that waited for the screen's refresh would slow the game below its timer.
    SDL_GL_SetSwapInterval(0);

    VRMLFailure failure;
    if (!StartGame(&failure)) return ReportModelFailure(failure);

    return RunEventLoop();
}
