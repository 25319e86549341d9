#pragma once

#include <SDL.h>

// The game window: full screen, a borderless window of the chosen size with
// the display switched to that size where the server offers it; windowed, a
// fixed-size titled window centred on the desktop whose outer size is the
// chosen size. Created hidden, with an RGBA double-buffered GL surface asked
// for 16 colour and 16 depth bits (the closest the server has). Null on failure.
SDL_Window* CreateGameWindow(const char* title, int width, int height);
// Shows it; a windowed one is then fitted so that its frame, if the window
// manager draws one, keeps the chosen outer size and place.
void ShowGameWindow(SDL_Window* window);
