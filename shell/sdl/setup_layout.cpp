/*
 * Holds the setup dialog's caption and controls as constant data and turns their dialog units into
 * pixels. The table keeps unscaled units, so each place and size needs converting before it is
 * used as pixels.
 */
#include "shell/sdl/setup_layout.h"

const char* const setupCaption = "Quibo setup";

const SetupControl setupControls[kSetupControlCount] = {
    {2000, SetupControlKind::SizeRadio, "320 x 240", 21, 46, 78, 10},
    {2001, SetupControlKind::SizeRadio, "400 x 300", 21, 59, 70, 10},
    {2002, SetupControlKind::SizeRadio, "640 x 480", 21, 73, 78, 10},
    {2003, SetupControlKind::SizeRadio, "800 x 600", 21, 88, 73, 10},
    {2004, SetupControlKind::SizeRadio, "1024 x 768 ...", 21, 101, 75, 10},
    {2010, SetupControlKind::CheckBox, "Use bilinear texture filtering", 112, 68, 125, 10},
    {101, SetupControlKind::GroupFrame, "Resolution", 16, 35, 242, 84},
    {102, SetupControlKind::GroupFrame, "OpenGL setup", 103, 49, 146, 60},
    {1, SetupControlKind::PushButton, "Start", 116, 155, 40, 14},
    {105, SetupControlKind::Label, "Q U I B O !", 118, 16, 49, 11},
    {2011, SetupControlKind::CheckBox, "Switch to Fullscreen", 112, 84, 101, 10},
};

// Rounded to the nearest pixel, halves up, as dialogs map their units.
int DluToPixelsX(int units) {
    // Adding 2, half the divisor, does the rounding: 21 units give 128 / 4 = 32, from 31.5.
    return (units * 6 + 2) / 4;
}

int DluToPixelsY(int units) {
    return (units * 13 + 4) / 8;
}
