#pragma once

#include <cstddef>
#include <string>

#include "game/game.h"

// The Linux program's setup dialog's last choice, kept between runs:
//
//   # quibo settings
//   size 640x480
//   filter bilinear        (or nearest)
//   fullscreen 0           (or 1)
//   sound on               (or off; this line and the next may be missing)
//   volume 100             (0 to 100)

// $XDG_CONFIG_HOME/quibo/settings, or ~/.config/quibo/settings where that
// names no absolute folder. 0 when there is neither (no HOME).
int SettingsFilePath(char* path, size_t size);
// 1 with the settings taken into state (the sound's into soundChoice) when
// text is a whole settings file, each line once; 0, both untouched, for
// anything else.
int ReadSettingsText(const std::string& text, GameState* state);
std::string SettingsText(const GameState& state);
// Before the dialog: the kept settings into the game's. A file that cannot be
// read or is not one gives one line on stderr and leaves the defaults.
void LoadSettings();
// After Start: the game's settings into the file, whole or not at all; a
// failure gives one line on stderr, and the game plays on.
void SaveSettings();
