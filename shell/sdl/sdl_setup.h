#pragma once

#include "game/game.h"
#include "shell/resources.h"

// The Linux program's setup dialog on FLTK (sdl_setup.cpp), laid out as the
// Windows template of shell/resources.h, and its FLTK display.

// How the setup dialog ended.
enum class SetupEnd {
    Started,    // Start (or Enter): the choice is in the game's settings
    Closed,     // its close box or Esc: the player will not play, the settings untouched
    NoDisplay,  // the display cannot be opened: no game may start without its dialog
};

// Shows the setup dialog until it ends (a termination signal ends it too, as
// Closed). The keyboard, the mouse and the pads drive it.
SetupEnd RunSetupDialog();

// The scale the desktop asks of a dialog: Xft.dpi over 96 where the X
// resources name one, else GDK_SCALE, else QT_SCALE_FACTOR; 1 where none is
// set or makes sense, and never below 1.
double DesktopScale(const char* xftDpi, const char* gdkScale, const char* qtScale);

// Connects FLTK to the X display (FLTK's options its defaults, no
// preferences file read or written). Returns 1 when connected, 0 when there is
// no display (FLTK would otherwise end the process on its own).
int OpenFltkDisplay();
// Makes sure every window FLTK has closed is gone from the screen.
void SyncFltkDisplay();

// The dialog's controls, in creation (and tab) order, with places in dialog units.

enum class SetupControlKind { SizeRadio, CheckBox, GroupFrame, PushButton, Label };

struct SetupControl {
    int id;
    SetupControlKind kind;
    const char* text;
    int x, y, width, height;  // dialog units
};

#define SETUP_COUNT_CONTROL(kind, id, text, x, y, width, height) +1
constexpr int kSetupControlCount = 0 SETUP_CONTROLS(SETUP_COUNT_CONTROL) SETUP_SOUND_CONTROLS(SETUP_COUNT_CONTROL);
#undef SETUP_COUNT_CONTROL
extern const SetupControl setupControls[kSetupControlCount];

// Dialog units to pixels for the template's 8-point font, whose average
// character cell is 6 x 13 pixels (4 horizontal and 8 vertical units each).
int DluToPixelsX(int units);
int DluToPixelsY(int units);

// What the setup dialog's buttons show: one flag per size radio button and
// one per check box, 1 checked and 0 not.
struct SetupControlsState {
    int sizeChecked[kResolutionCount];
    int bilinearChecked;
    int fullScreenChecked;
    int soundChecked;
};

// The controls as the dialog opens: the current size's button and the boxes
// of the set switches (the sound's from the sound choice).
SetupControlsState ControlsFromSettings(const GameState& state);
// On Start: the first checked size (the setting stays as it was if none is),
// and the switches.
void SettingsFromControls(const SetupControlsState& controls, GameState* state);

// The dialog's keyboard, as a dialog manager walks its controls: Tab and
// Shift+Tab go round the tab stops in the order they stand on the screen
// (rows from the top, then from the left: the sizes, the filter, full screen,
// Start), where the five sizes are one stop entered at the checked size; the
// pad's d-pad up and down go the same way; the arrows move through the
// sizes and check the one they reach, wrapping at the ends, and do nothing on
// another control. Controls are known by id.
enum class SetupKey { Tab, BackTab, NextSize, PreviousSize };

// The checked size's radio id (the first size's when none is): the first focus.
int CheckedSizeId(const SetupControlsState& controls);
// The control that has the focus after the key.
int SetupFocusAfterKey(int focusedId, SetupKey key, const SetupControlsState& controls);
