/*
 * Runs a table of touch controls through TouchControlKey and checks the virtual key and character
 * each one gives.
 */
#include <gtest/gtest.h>

#include "shell/input.h"

namespace {

TEST(ControlsTest, TouchButtonsGiveTheKeyboardsEvents) {
    struct Case {
        int control;
        int virtualKey;
        int character;
    };
    // No row has both codes: turning left gives virtual key 37 and no character, quitting gives
    // character 27 and no virtual key.
    const Case cases[] = {
        {kTouchTurnLeft, 37, 0}, {kTouchTurnRight, 39, 0}, {kTouchForward, 38, 0}, {kTouchBack, 40, 0},
        {kTouchStepLeft, 90, 0}, {kTouchStepRight, 88, 0}, {kTouchNewGame, 0, 32}, {kTouchLighter, 0, 43},
        {kTouchDarker, 0, 45}, {kTouchQuit, 0, 27},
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

}  // namespace
