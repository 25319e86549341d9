#pragma once

// The Windows program's resources by number, and the setup dialog once for
// every program: res/quibo.rc builds the template of dialog 1000 from it,
// the Linux dialog lays out its widgets by it, and a test holds the page's
// form to it. Plain preprocessor definitions, as the resource compiler reads
// them too.

// The program's icon, which the window class shows.
#define QUIBO_ICON_ID 101

#define SETUP_DIALOG_ID 1000
#define SETUP_CAPTION "Quibo setup"
#define SETUP_FONT_POINTS 8
#define SETUP_FONT_NAME "Helv"
// Top-left place on the screen and client size, in dialog units.
#define SETUP_DIALOG_RECT 117, 10, 276, 178

// Control ids. Size radio button SETUP_ID_SIZE_0 + i stands for resolutions[i].
#define SETUP_ID_SIZE_0 2000
#define SETUP_ID_SIZE_1 2001
#define SETUP_ID_SIZE_2 2002
#define SETUP_ID_SIZE_3 2003
#define SETUP_ID_SIZE_4 2004
#define SETUP_ID_BILINEAR 2010
#define SETUP_ID_FULL_SCREEN 2011
#define SETUP_ID_SOUND 2012
#define SETUP_ID_RESOLUTION_FRAME 101
#define SETUP_ID_OPENGL_FRAME 102
#define SETUP_ID_START 1  // IDOK: Enter presses it too
#define SETUP_ID_NAME 105

// The controls in creation (and tab) order, one CONTROL(kind, id, text, x,
// y, width, height) each, places in dialog units. The kinds: SizeRadio (an
// automatic radio button of the dialog's first group), CheckBox, GroupFrame,
// PushButton (not the default button) and Label (left-aligned static text).
#define SETUP_CONTROLS(CONTROL) \
    CONTROL(SizeRadio, SETUP_ID_SIZE_0, "320 x 240", 21, 46, 78, 10) \
    CONTROL(SizeRadio, SETUP_ID_SIZE_1, "400 x 300", 21, 59, 70, 10) \
    CONTROL(SizeRadio, SETUP_ID_SIZE_2, "640 x 480", 21, 73, 78, 10) \
    CONTROL(SizeRadio, SETUP_ID_SIZE_3, "800 x 600", 21, 88, 73, 10) \
    CONTROL(SizeRadio, SETUP_ID_SIZE_4, "1024 x 768 ...", 21, 101, 75, 10) \
    CONTROL(CheckBox, SETUP_ID_BILINEAR, "Use bilinear texture filtering", 112, 68, 125, 10) \
    CONTROL(GroupFrame, SETUP_ID_RESOLUTION_FRAME, "Resolution", 16, 35, 242, 84) \
    CONTROL(GroupFrame, SETUP_ID_OPENGL_FRAME, "OpenGL setup", 103, 49, 146, 60) \
    CONTROL(PushButton, SETUP_ID_START, "Start", 116, 155, 40, 14) \
    CONTROL(Label, SETUP_ID_NAME, "Q U I B O !", 118, 16, 49, 11) \
    CONTROL(CheckBox, SETUP_ID_FULL_SCREEN, "Switch to Fullscreen", 112, 84, 101, 10)

// The controls of the programs with sound, the Linux dialog and the page's
// form, after the template's (the Windows program is silent: its dialog is
// the template alone).
#define SETUP_SOUND_CONTROLS(CONTROL) \
    CONTROL(CheckBox, SETUP_ID_SOUND, "Sound", 21, 155, 60, 14)
