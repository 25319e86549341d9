#pragma once

// The setup dialog's controls as its Windows template lays them out, in
// creation (and tab) order, with places in dialog units.

enum class SetupControlKind { SizeRadio, CheckBox, GroupFrame, PushButton, Label };

struct SetupControl {
    int id;
    SetupControlKind kind;
    const char* text;
    int x, y, width, height;  // dialog units
};

constexpr int kSetupControlCount = 11;
extern const SetupControl setupControls[kSetupControlCount];

constexpr int kSizeRadioFirstId = 2000;  // radio 2000 + i stands for resolutions[i]
constexpr int kBilinearBoxId = 2010;
constexpr int kFullScreenBoxId = 2011;
constexpr int kStartButtonId = 1;

// The dialog itself: caption, top-left place on the screen and client size, in dialog units.
extern const char* const setupCaption;
constexpr int kSetupDialogX = 117;
constexpr int kSetupDialogY = 10;
constexpr int kSetupDialogWidth = 276;
constexpr int kSetupDialogHeight = 178;

// Dialog units to pixels for the template's 8-point font, whose average
// character cell is 6 x 13 pixels (4 horizontal and 8 vertical units each).
int DluToPixelsX(int units);
int DluToPixelsY(int units);
