#pragma once

#include <SDL.h>

// The Linux program's own state: its one window and how its loop ends.
struct SdlShell {
    SDL_Window* window = nullptr;
    int quitRequested = 0;
    int exitCode = 0;
};

extern SdlShell sdlShell;
