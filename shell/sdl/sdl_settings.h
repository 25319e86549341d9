#pragma once

#include <cstddef>
#include <string>

#include "game/game.h"
#include "shell/mixer.h"

// The Linux program's setup dialog's last choice, kept between runs:
//
//   # quibo settings
//   size 640x480
//   filter bilinear        (or nearest)
//   fullscreen 0           (or 1)
//   sound on               (or off)
//   volume 100             (0 to 100)
//
// Read as an editor leaves it: LF or CR LF line ends, blank lines, blanks
// around the words, `#` comment lines, the lines in any order (a later one
// wins). A line that is no setting is named once and left as it is.

// The player's sound choice, as the settings keep it and the dialog shows it.
extern SoundChoice soundChoice;

// $XDG_CONFIG_HOME/quibo/settings, or ~/.config/quibo/settings where that
// names no absolute folder. 0 when there is neither (no HOME).
int SettingsFilePath(char* path, size_t size);

// What reading a text gave: 0 when it is no settings text at all (a byte
// no text holds, or far too long), state untouched; else 1 with every good
// line taken into state, and the first line that is no setting (its number,
// 0 for none) and how many there are. The sound's lines go into soundChoice.
struct SettingsReading {
    int text;
    int badLine;
    int badLines;
};
SettingsReading ReadSettingsText(const std::string& text, GameState* state);
// The file's text with state in it: kept (the text read, "" for none) with
// each setting's lines given its value and every other line as it was, the
// settings it lacks added at its end, in its own line ends.
std::string SettingsText(const GameState& state, const std::string& kept = "");

// Where the settings are written and what happens to the file there, as
// found before the dialog: a link is followed to the file it ends at, which
// is written (the link stays); a file that cannot be read as settings is
// first moved aside to asidePath; `cannot` says why none can be written there.
struct SettingsPlace {
    std::string path;       // the settings' name
    std::string target;     // the file the name ends at through its links
    std::string kept;       // the text read from there, to keep its other lines
    std::string asidePath;  // "" or the free name the file there is moved to
    std::string cannot;     // "" or why the settings cannot be written there
};
// Finds the place for path (a link is followed, at most 40 of them).
SettingsPlace PlaceSettings(const std::string& path);
// Writes text at the place, whole or not at all: a temporary file beside the
// target, flushed to the disk, then (after the old file is moved aside, where
// it is to be) renamed over it, then the folder flushed. "" or why it failed.
std::string WriteSettings(const SettingsPlace& place, const std::string& text);

// Before the dialog: the kept settings into the game's, and the place to
// write them. Whatever is wrong gives one line on stderr (also shown in the
// dialog, SettingsNotice) and leaves the defaults where nothing else is known.
void LoadSettings();
// The last line LoadSettings told, without the program's name; "" for none.
const char* SettingsNotice();
// After Start: the game's settings into the file; a failure gives one line on
// stderr, and the game plays on.
void SaveSettings();
