#pragma once

#include <SDL.h>

// The virtual-key number of a held key the game knows, 0 for any other. Keys
// are taken by keycode, so Z and X follow the keyboard layout.
int VirtualKeyOf(SDL_Keycode key);
// The character a keypad plus or minus stands for, 0 for any other key.
int KeypadCharacterOf(SDL_Keycode key);
// 1 for a key pressed with Alt held and Ctrl not: a system key, which
// neither sets a flag nor types a command (as on Windows).
int IsSystemKey(Uint16 modifiers);
