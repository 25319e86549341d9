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

// From SDL's video start: the X server going away ends the program with one
// line on stderr and exit code 1, the recording kept as far as it was
// written (the recorder's end at exit), and SDL's end (QuitSdl) left out.
void HandleDisplayLoss();
// SDL_Quit, unless the display is gone (it would wait for it for ever).
void QuitSdl();

// The frame a window manager draws around a window, in pixels.
struct WindowFrame {
    int left, right, top, bottom;
};

// Where a windowed game's drawing area stands on the screen. On a desktop at
// least twice the chosen size both ways: the largest whole multiple of the
// chosen size that fits the work area with its frame, centred in the work
// area. Otherwise the chosen size is the outer size, centred on the desktop,
// and the drawing area what the frame leaves of it.
SDL_Rect PlaceGameWindow(int width, int height, const SDL_Rect& desktop, const SDL_Rect& workArea,
                         const WindowFrame& frame);
// The game window, created hidden, with an RGBA double-buffered GL surface
// asked for 16 colour and 16 depth bits (the closest the server has). Full
// screen is the desktop's own, the display's mode never changed; windowed, a
// resizable titled window placed as PlaceGameWindow says. Null on failure.
SDL_Window* CreateGameWindow(const char* title, int width, int height);
// Shows it. Under a window manager a windowed one once shown waits (a moment
// at most) until the window manager has framed it, then is placed again with
// that frame; its drawing area stands so on return.
void ShowGameWindow(SDL_Window* window);
// Places a shown window at the chosen size's place with the frame its window
// manager gives it, once it has framed it (a moment at most); nothing without one.
void FitWindowToFrame(SDL_Window* window);

// sdl_full_screen.cpp: full screen both ways while the game plays. F11 and
// Alt+Enter (and the pad's button of the shared table) switch between the
// window and the desktop's full screen, the window coming back at the size
// and place it had; the window manager's own requests (_NET_WM_STATE) are
// followed both ways. The display's mode is never changed.

// After ShowGameWindow: from here the window manager's state is followed.
void FollowFullScreen(SDL_Window* window);
void ToggleFullScreen();
// After the window was moved or resized: where a windowed window stands is
// where it comes back to.
void NoteWindowPlace();
// The window manager's change of the window's state, followed; 1 when the
// event was one (an X event SDL passes on).
int HandleWindowManagerEvent(const SDL_Event& event);
// 1 for the keys that switch: F11, and Enter (either) with Alt and no Ctrl.
int IsFullScreenKey(const SDL_Keysym& key);
// 1 while the game window covers the screen.
int ShownFullScreen();

// Gives the window the picture of a PNG file as its icon; without a
// readable file the window keeps the default icon.
void SetWindowIconFromPng(SDL_Window* window, const char* path);
