#pragma once

// The game's key vocabulary, one for the events layer and every shell: held
// keys by their Win32 virtual-key numbers under the Win32 names, typed
// commands by their character codes. Each shell turns its own key events into
// these in one place.

// <windows.h> defines the same names as macros of the same values. It is
// taken in first and those macros are undone, so these constants are the
// ones every file sees, whatever it includes after.
#ifdef _WIN32
#include <windows.h>
#undef VK_LEFT
#undef VK_UP
#undef VK_RIGHT
#undef VK_DOWN
#undef VK_CONTROL
#undef VK_ESCAPE
#undef VK_SPACE
#endif

// Held keys.
constexpr int VK_LEFT = 37;
constexpr int VK_UP = 38;
constexpr int VK_RIGHT = 39;
constexpr int VK_DOWN = 40;
constexpr int VK_CONTROL = 17;
// A letter key's number is its capital letter's code.
constexpr int VK_Z = 90;
constexpr int VK_X = 88;
// Every held key, each holding one of the game's key flags.
constexpr int kHeldKeys[] = {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_CONTROL, VK_Z, VK_X};
constexpr int kHeldKeyCount = sizeof kHeldKeys / sizeof kHeldKeys[0];
// Keys that only type: a shell that is given key numbers (the web page) reads
// the game's characters from them.
constexpr int VK_ESCAPE = 27;
constexpr int VK_SPACE = 32;

// Typed characters: "+" or "=" brighter, "-" or "_" darker, Esc quits, Space
// starts a new game after a capture.
constexpr int kCharPlus = 43;
constexpr int kCharEquals = 61;
constexpr int kCharMinus = 45;
constexpr int kCharUnderscore = 95;
constexpr int kCharEscape = 27;
constexpr int kCharSpace = 32;
