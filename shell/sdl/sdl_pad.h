#pragma once

#include <SDL.h>

#include "shell/input.h"

// The Linux program's gamepads: SDL's game controller API, whose mapping
// database gives every known pad the standard layout, onto the shared table.

// Starts SDL's game controller subsystem, pads served whichever window has
// the focus (the dialog's, the results box's). 1 on success; without it the
// game plays on without pads.
int StartPads();
// A pad plugged in is opened, one pulled out closed and let go of. 1 when
// the event was one of these.
int HandlePadDevice(const SDL_Event& event);
// A pad's button, as the shared table knows it. 1 for a button event (with
// the button and whether it went down), 0 for anything else.
int PadButtonEvent(const SDL_Event& event, PadButton* button, int* pressed);
// A pad's device, button or axis event to the table; 1 when it was one.
int HandlePadEvent(const SDL_Event& event);
