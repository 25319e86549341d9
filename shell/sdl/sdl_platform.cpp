// The Linux program's side of the platform seams.
#include <SDL.h>

#include "render/render_host.h"
#include "shell/platform.h"
#include "shell/sdl/event_loop.h"
#include "shell/sdl/game_timer.h"
#include "shell/sdl/sdl_shell.h"

SdlShell sdlShell;

void HostDrawingAreaSize(int* width, int* height) {
    SDL_GL_GetDrawableSize(sdlShell.window, width, height);
}

void HostPresentFrame() {
    SDL_GL_SwapWindow(sdlShell.window);
}

void PlatformSetTitle(const char* text) {
    SDL_SetWindowTitle(sdlShell.window, text);
}

void PlatformShowResults(const char* text, const char* caption) {
    RunResultsBox(text, caption);
}

// X servers keep their depth, so only the size can be put back. The display
// was switched only for a full-screen window; leaving full screen returns it
// to the desktop mode SDL found at start, which is the size start-up recorded.
void PlatformSetDisplayMode(int, int, int) {
    if (SDL_GetWindowFlags(sdlShell.window) & SDL_WINDOW_FULLSCREEN) SDL_SetWindowFullscreen(sdlShell.window, 0);
}

void PlatformShowCursor() {
    SDL_ShowCursor(SDL_ENABLE);
}

void PlatformStopTimer() {
    StopGameTimer();
}

void PlatformQuit(int exitCode) {
    sdlShell.quitRequested = 1;
    sdlShell.exitCode = exitCode;
}
