#pragma once

#include <SDL.h>

// The Linux program's game window (sdl_window.cpp), and the platform
// services that act on it.

// The program's own state: its one window, the title it shows and how its loop ends.
struct SdlShell {
    SDL_Window* window = nullptr;
    char title[256] = "";
    int quitRequested = 0;
    int exitCode = 0;
};

extern SdlShell sdlShell;

// SDL wakes its waiting event loop from the timer thread with an X event sent
// to the game window on a second connection of its own. The X server takes
// the two connections in any order, so a wakeup sent while the window was
// there may reach it only after the window's end; SDL reads that error as it
// closes the connection, after it has put back the X error handler it found
// at start. Installed before SDL's video starts, this one is that handler: it
// lets that one error pass (we send no event ourselves) and hands every other
// one to the handler before it.
void HandleLateWakeupErrors();

// The game window: full screen, a borderless window of the chosen size with
// the display switched to that size where the server offers it; windowed, a
// fixed-size titled window centred on the desktop whose outer size is the
// chosen size. Created hidden, with an RGBA double-buffered GL surface asked
// for 16 colour and 16 depth bits (the closest the server has). Null on failure.
SDL_Window* CreateGameWindow(const char* title, int width, int height);
// Shows it. Under a window manager a windowed one first asks for a close box
// only, and once shown waits (a moment at most) until the window manager
// has framed it, then is fitted so that its frame keeps the chosen outer
// size and place: the drawing area is what the frame leaves, fixed on return.
void ShowGameWindow(SDL_Window* window);

// Gives the window the picture of a PNG file as its icon; without a
// readable file the window keeps the default icon.
void SetWindowIconFromPng(SDL_Window* window, const char* path);
