#pragma once

#include <SDL.h>

// Gives the window the picture of a PNG file as its icon; without a
// readable file the window keeps the default icon.
void SetWindowIconFromPng(SDL_Window* window, const char* path);
