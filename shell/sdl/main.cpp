// The Linux program: setup dialog, game window, GL state and assets, then
// the event loop, in the same order as the Windows start-up.
#include <SDL.h>

#include <cstdlib>

#include "game/game_state.h"
#include "render/gl.h"
#include "render/scene.h"
#include "shell/events.h"
#include "shell/sdl/event_loop.h"
#include "shell/sdl/game_timer.h"
#include "shell/sdl/game_window.h"
#include "shell/sdl/sdl_shell.h"
#include "shell/sdl/setup_dialog.h"
#include "shell/sdl/window_icon.h"
#include "texture/texture_table.h"

namespace {

constexpr Uint32 kTimerPeriodMs = 6;

}  // namespace

int main() {
    RunSetupDialog();
    texTable.texFilter = game.bilinear ? GL_LINEAR : GL_NEAREST;

    // Only drivers that put a window on a screen will do: SDL would otherwise
    // fall back to drawing offscreen when there is no display.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) return 1;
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
    if (!sdlShell.window) return 1;
    SetWindowIconFromPng(sdlShell.window, "quibo.png");

    SDL_ShowCursor(SDL_DISABLE);
    ShowGameWindow(sdlShell.window);
    // Timer events wait in the queue until the loop runs, so the first tick
    // comes after everything below is ready.
    StartGameTimer(kTimerPeriodMs);

    SDL_GLContext context = SDL_GL_CreateContext(sdlShell.window);
    SDL_GL_MakeCurrent(sdlShell.window, context);
    // A swap that waited for the screen's refresh would slow the game below its timer.
    SDL_GL_SetSwapInterval(0);

    LoadScene();
    PlaceRobots();

    return RunEventLoop();
}
