/*
 * Checks the setup dialog without opening a window: how settings become checked controls and come
 * back, the table of controls and its measures, the desktop's scale, and the way the focus moves.
 * ControlsFromSettings and SettingsFromControls work on a GameState for the picture but on the
 * global soundChoice for the sound, so a test that switches the sound off has to reset it.
 * Controls are known by their ids throughout; the sizes have 2000 to 2004, in the order of
 * resIndex.
 */
#include <gtest/gtest.h>

#include "shell/sdl/sdl_audio.h"
#include "shell/sdl/sdl_settings.h"
#include "shell/sdl/sdl_setup.h"

namespace {

// Gives nullptr for an id that is not in the table. The tests below use the result unchecked, so
// they may only ask for ids that are there.
const SetupControl* Control(int id) {
    for (const SetupControl& control : setupControls) {
        if (control.id == id) return &control;
    }
    return nullptr;
}

TEST(SetupSettings, DefaultsShowTheMiddleSizeAndBilinearOnly) {
    const SetupControlsState controls = ControlsFromSettings(GameState{});
    EXPECT_EQ(controls.sizeChecked[0], 0);
    EXPECT_EQ(controls.sizeChecked[1], 0);
    EXPECT_EQ(controls.sizeChecked[2], 1);
    EXPECT_EQ(controls.sizeChecked[3], 0);
    EXPECT_EQ(controls.sizeChecked[4], 0);
    EXPECT_EQ(controls.bilinearChecked, 1);
    EXPECT_EQ(controls.fullScreenChecked, 0);
}

TEST(SetupSettings, StartAtOnceKeepsTheDefaults) {
    GameState state;
    // What Start does when nothing in the dialog was touched: there and back must change nothing.
    SettingsFromControls(ControlsFromSettings(state), &state);
    EXPECT_EQ(state.resIndex, 2);
    EXPECT_EQ(state.bilinear, 1);
    EXPECT_EQ(state.fullScreen, 0);
}

TEST(SetupSettings, ControlsGiveTheSettings) {
    struct Case {
        SetupControlsState controls;
        int resIndex, bilinear, fullScreen, sound;
    };
    // The inner braces are the five sizes; bilinear, full screen and sound follow in that order.
    const Case cases[] = {
        {{{0, 0, 0, 0, 1}, 1, 1, 1}, 4, 1, 1, 1},  // "1024 x 768 ..." and every box
        {{{1, 0, 0, 0, 0}, 0, 0, 1}, 0, 0, 0, 1},  // bilinear unchecked: nearest filtering
        {{{1, 0, 0, 0, 0}, 1, 0, 0}, 0, 1, 0, 0},  // no sound
    };
    for (const Case& c : cases) {
        GameState state;
        SettingsFromControls(c.controls, &state);
        EXPECT_EQ(state.resIndex, c.resIndex);
        EXPECT_EQ(state.bilinear, c.bilinear);
        EXPECT_EQ(state.fullScreen, c.fullScreen);
        // The sound is no part of state; it arrives in the global, and the next check reads it
        // back from there.
        EXPECT_EQ(soundChoice.on, c.sound);
        EXPECT_EQ(ControlsFromSettings(state).soundChecked, c.sound);
    }
    // The last case leaves the sound off, which other tests do not expect.
    soundChoice = SoundChoice{};
}

TEST(SetupSettings, FirstCheckedSizeWinsAndNoneKeepsTheSetting) {
    GameState state;
    SettingsFromControls(SetupControlsState{{0, 1, 0, 1, 0}, 1, 0, 1}, &state);
    EXPECT_EQ(state.resIndex, 1);
    // An index other than the default and other than the 1 just read, so it is clear that it was
    // kept.
    state.resIndex = 3;
    SettingsFromControls(SetupControlsState{{0, 0, 0, 0, 0}, 1, 0, 1}, &state);
    EXPECT_EQ(state.resIndex, 3);
}

TEST(SetupLayout, ControlsInCreationOrderWithTheirTexts) {
    // This is the order of the table, not that of the Tab key: Start (1) stands before full screen
    // (2011) and sound (2012) here, but Tab reaches it after both.
    const int ids[kSetupControlCount] = {2000, 2001, 2002, 2003, 2004, 2010, 101, 102, 1, 105, 2011, 2012};
    const char* texts[kSetupControlCount] = {"320 x 240", "400 x 300", "640 x 480", "800 x 600", "1024 x 768 ...",
                                             "Use bilinear texture filtering", "Resolution", "OpenGL setup",
                                             "Start", "Q U I B O !", "Switch to Fullscreen", "Sound"};
    for (int i = 0; i < kSetupControlCount; ++i) {
        EXPECT_EQ(setupControls[i].id, ids[i]);
        EXPECT_STREQ(setupControls[i].text, texts[i]);
    }
    EXPECT_STREQ(SETUP_CAPTION, "Quibo setup");
    for (int id = 2000; id <= 2004; ++id) EXPECT_EQ(Control(id)->kind, SetupControlKind::SizeRadio);
    EXPECT_EQ(Control(2010)->kind, SetupControlKind::CheckBox);
    EXPECT_EQ(Control(2011)->kind, SetupControlKind::CheckBox);
    EXPECT_EQ(Control(2012)->kind, SetupControlKind::CheckBox);
    EXPECT_EQ(Control(101)->kind, SetupControlKind::GroupFrame);
    EXPECT_EQ(Control(1)->kind, SetupControlKind::PushButton);
    EXPECT_EQ(Control(105)->kind, SetupControlKind::Label);
}

TEST(SetupLayout, DialogUnitsScaleByTheEightPointFont) {
    // Start: 116, 155 and 40 x 14 units.
    const SetupControl* start = Control(1);
    // Widths are multiplied by 1.5 and heights by 1.625, then rounded: 116 gives 174, and 155
    // gives 251.875, so 252.
    EXPECT_EQ(DluToPixelsX(start->x), 174);
    EXPECT_EQ(DluToPixelsY(start->y), 252);
    EXPECT_EQ(DluToPixelsX(start->width), 60);
    EXPECT_EQ(DluToPixelsY(start->height), 23);
    // The macro is a bare list of four numbers: x, y, width and height.
    const int dialog[4] = {SETUP_DIALOG_RECT};
    EXPECT_EQ(DluToPixelsX(dialog[2]), 414);
    EXPECT_EQ(DluToPixelsY(dialog[3]), 289);
    EXPECT_EQ(DluToPixelsX(dialog[0]), 176);
    EXPECT_EQ(DluToPixelsY(dialog[1]), 16);
}

TEST(SetupLayout, DialogUnitsRoundToTheNearestPixel) {
    // Each the nearest pixel, a half going up.
    EXPECT_EQ(DluToPixelsX(21), 32);   // 31.5
    EXPECT_EQ(DluToPixelsX(75), 113);  // 112.5
    EXPECT_EQ(DluToPixelsX(101), 152); // 151.5
    EXPECT_EQ(DluToPixelsY(46), 75);   // 74.75
    EXPECT_EQ(DluToPixelsY(84), 137);  // 136.5
    EXPECT_EQ(DluToPixelsY(35), 57);   // 56.875
    EXPECT_EQ(DluToPixelsY(59), 96);   // 95.875
    // The fraction is below a half, so this one goes down; rounding up throughout would give 17.
    EXPECT_EQ(DluToPixelsY(10), 16);   // 16.25
    EXPECT_EQ(DluToPixelsY(178), 289); // 289.25
}

// The desktop's scale hints, the first that makes sense.
TEST(SetupScale, TheDesktopsHintsInTurn) {
    // The first text is a resolution, of which 96 means scale 1; the other two are factors taken
    // as they are.
    struct Case {
        const char *xftDpi, *gdk, *qt;
        double scale;
    };
    // "144" gives 144 / 96 = 1.5, and "192" wins over the 3 and 4 after it. Empty, wordy,
    // negative, zero, "nan" or huge values pass the turn to the next hint; "48" gives 1 and not
    // 0.5.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, 1.0}, {"96", nullptr, nullptr, 1.0},  {"192", "3", "4", 2.0},
        {"144", nullptr, nullptr, 1.5},   {"", "2", "3", 2.0},            {"lots", nullptr, "1.25", 1.25},
        {"48", nullptr, nullptr, 1.0},    {"-192", "0", "2", 2.0},         {"96000", "nan", "2", 2.0},
    };
    for (const Case& c : cases) {
        // Comparing doubles exactly is fine here, as 1.25, 1.5 and 2 have exact binary values.
        EXPECT_EQ(DesktopScale(c.xftDpi, c.gdk, c.qt), c.scale)
            << (c.xftDpi ? c.xftDpi : "-") << " " << (c.gdk ? c.gdk : "-") << " " << (c.qt ? c.qt : "-");
    }
}

}  // namespace

TEST(SetupKeyboard, FocusStartsOnTheCheckedSize) {
    EXPECT_EQ(CheckedSizeId(ControlsFromSettings(GameState{})), 2002);
    EXPECT_EQ(CheckedSizeId(SetupControlsState{{0, 0, 0, 0, 1}, 0, 0, 1}), 2004);
    // With no size checked the focus still needs a place, and takes the first size.
    EXPECT_EQ(CheckedSizeId(SetupControlsState{{0, 0, 0, 0, 0}, 1, 1, 1}), 2000);
}

TEST(SetupKeyboard, KeysMoveTheFocusInTheOrderOnTheScreen) {
    struct Case {
        int focused;
        SetupKey key;
        int checkedSize;  // index of the checked size
        int next;
    };
    // The five sizes are one stop for Tab, entered at the checked one: from Start it goes to 2002
    // with index 2 checked and to 2004 with index 4.
    const Case cases[] = {
        // Tab: the sizes, bilinear, full screen, sound, Start, and round again to the checked size.
        {2002, SetupKey::Tab, 2, 2010},
        {2000, SetupKey::Tab, 0, 2010},
        {2010, SetupKey::Tab, 2, 2011},
        {2011, SetupKey::Tab, 2, 2012},
        {2012, SetupKey::Tab, 2, 1},
        {1, SetupKey::Tab, 2, 2002},
        {1, SetupKey::Tab, 4, 2004},
        // Shift+Tab: the other way round.
        {2002, SetupKey::BackTab, 2, 1},
        {1, SetupKey::BackTab, 2, 2012},
        {2012, SetupKey::BackTab, 2, 2011},
        {2011, SetupKey::BackTab, 2, 2010},
        {2010, SetupKey::BackTab, 3, 2003},
        // Arrows move through the sizes, wrapping at the ends.
        {2002, SetupKey::NextSize, 2, 2003},
        {2003, SetupKey::NextSize, 3, 2004},
        {2004, SetupKey::NextSize, 4, 2000},
        {2002, SetupKey::PreviousSize, 2, 2001},
        {2000, SetupKey::PreviousSize, 0, 2004},
        // ...and leave the focus where it is on any other control.
        {2010, SetupKey::NextSize, 2, 2010},
        {1, SetupKey::PreviousSize, 2, 1},
        {2011, SetupKey::NextSize, 2, 2011},
        // No focus yet: Tab goes to the first stop.
        {0, SetupKey::Tab, 1, 2001},
    };
    for (const Case& c : cases) {
        // All zero but the one size, since the next focus depends on no other check mark.
        SetupControlsState controls{};
        controls.sizeChecked[c.checkedSize] = 1;
        EXPECT_EQ(SetupFocusAfterKey(c.focused, c.key, controls), c.next)
            << "focus " << c.focused << " key " << static_cast<int>(c.key) << " size " << c.checkedSize;
    }
}
