#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/input.h"

namespace {

TEST(ControlsTest, TouchButtonsGiveTheKeyboardsEvents) {
    struct Case {
        int control;
        int virtualKey;
        int character;
    };
    const Case cases[] = {
        {kTouchTurnLeft, 37, 0}, {kTouchTurnRight, 39, 0}, {kTouchForward, 38, 0}, {kTouchBack, 40, 0},
        {kTouchStepLeft, 90, 0}, {kTouchStepRight, 88, 0}, {kTouchNewGame, 0, 32}, {kTouchLighter, 0, 43},
        {kTouchDarker, 0, 45},
        // No control: nothing.
        {-1, 0, 0}, {kTouchControls, 0, 0}, {1000, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        const ControlKey key = TouchControlKey(c.control);
        EXPECT_EQ(key.virtualKey, c.virtualKey);
        EXPECT_EQ(key.character, c.character);
    }
}

PadReading Buttons(std::initializer_list<int> pressed) {
    PadReading pad;
    for (int button : pressed) pad.buttons[button] = 1;
    return pad;
}

PadReading Stick(double x, double y) {
    PadReading pad;
    pad.axes[kPadStickX] = x;
    pad.axes[kPadStickY] = y;
    return pad;
}

// The events as demo lines.
std::vector<std::string> Lines(const PadReading& before, const PadReading& now) {
    PadEvent events[kMaxPadEvents];
    const int count = PadEvents(before, now, events);
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        const char* kind = events[i].kind == PadEventKind::KeyDown ? "down " : events[i].kind == PadEventKind::KeyUp ? "up " : "char ";
        lines.push_back(kind + std::to_string(events[i].code));
    }
    return lines;
}

TEST(ControlsTest, ThePadsButtonsAndStickHoldTheGamesKeys) {
    struct Case {
        const char* what;
        PadReading pad;
        std::vector<int> held;
    };
    const Case cases[] = {
        {"at rest", PadReading{}, {}},
        {"the d-pad", Buttons({kPadLeft, kPadUp}), {37, 38}},
        {"the d-pad's other way", Buttons({kPadRight, kPadDown}), {39, 40}},
        {"the shoulders step aside", Buttons({kPadLeftShoulder, kPadRightShoulder}), {90, 88}},
        {"the stick, right and back", Stick(0.8, 0.9), {39, 40}},
        {"the stick, left and forward", Stick(-1.0, -0.51), {37, 38}},
        {"within the dead zone", Stick(kPadDeadZone, -kPadDeadZone), {}},
        {"the right stick is not the left", [] { PadReading p; p.axes[2] = 1; p.axes[3] = -1; return p; }(), {}},
        {"the one-shot buttons hold nothing",
         Buttons({kPadSouth, kPadLeftTrigger, kPadRightTrigger, kPadBack, kPadStart, kPadEast}), {}},
    };
    const int keys[] = {37, 38, 39, 40, 90, 88, 17, 32, 27};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> held;
        for (int key : keys) {
            if (PadHoldsKey(c.pad, key)) held.push_back(key);
        }
        EXPECT_EQ(held, c.held);
    }
}

TEST(ControlsTest, PadEventsAreWhatChangedReleasesFirst) {
    using Lines_ = std::vector<std::string>;
    EXPECT_EQ(Lines(PadReading{}, PadReading{}), Lines_{});
    EXPECT_EQ(Lines(PadReading{}, Buttons({kPadRight})), Lines_{"down 39"});
    // Held on: nothing new.
    EXPECT_EQ(Lines(Buttons({kPadRight}), Stick(1, 0)), Lines_{});
    // From right to left in one poll: the release before the press.
    EXPECT_EQ(Lines(Stick(1, 0), Stick(-1, 0)), (Lines_{"up 39", "down 37"}));
    EXPECT_EQ(Lines(Buttons({kPadUp, kPadLeftShoulder}), PadReading{}), (Lines_{"up 38", "up 90"}));
    // The characters as a button goes down, once, whatever else is held.
    EXPECT_EQ(Lines(Buttons({kPadUp}), Buttons({kPadUp, kPadSouth, kPadRightTrigger})), (Lines_{"char 32", "char 43"}));
    EXPECT_EQ(Lines(Buttons({kPadSouth}), Buttons({kPadSouth})), Lines_{});
    EXPECT_EQ(Lines(PadReading{}, Buttons({kPadLeftTrigger, kPadBack})), (Lines_{"char 45", "char 27"}));
    // Everything at once, then a pad that went away: every held key let go.
    PadReading all = Buttons({kPadLeft, kPadRight, kPadUp, kPadDown, kPadLeftShoulder, kPadRightShoulder, kPadSouth,
                              kPadLeftTrigger, kPadRightTrigger, kPadBack});
    EXPECT_EQ(Lines(PadReading{}, all), (Lines_{"down 37", "down 39", "down 38", "down 40", "down 90", "down 88",
                                                 "char 32", "char 43", "char 45", "char 27"}));
    EXPECT_EQ(Lines(all, PadReading{}), (Lines_{"up 37", "up 39", "up 38", "up 40", "up 90", "up 88"}));
}

TEST(ControlsTest, PressedIsTheEdgeOfOneButton) {
    EXPECT_TRUE(PadPressed(PadReading{}, Buttons({kPadSouth}), kPadSouth));
    EXPECT_FALSE(PadPressed(Buttons({kPadSouth}), Buttons({kPadSouth}), kPadSouth));
    EXPECT_FALSE(PadPressed(Buttons({kPadSouth}), PadReading{}, kPadSouth));
    EXPECT_FALSE(PadPressed(PadReading{}, Buttons({kPadEast}), kPadSouth));
    EXPECT_FALSE(PadPressed(PadReading{}, Buttons({kPadSouth}), -1));
    EXPECT_FALSE(PadPressed(PadReading{}, Buttons({kPadSouth}), kPadButtons));
}

}  // namespace
