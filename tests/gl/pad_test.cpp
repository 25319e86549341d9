// The gamepad's table and the pause's causes, through the events layer.
#include <gmock/gmock.h>

#include "game/game.h"
#include "gl/gl.h"
#include "shell/events.h"
#include "shell/input.h"
#include "tests/support/gl_test.h"
#include "tests/support/recording_platform.h"

namespace {

class PadTest : public GLTest {
protected:
    // The base is set up first, then the events layer is reset, so that no pad, held key or pause
    // from another test carries over.
    void SetUp() override {
        GLTest::SetUp();
        ResetEvents();
    }
    static int Held() {
        // Packs the key flags into one number, one bit each, which needs each flag to be 0 or 1.
        // Comparing the whole number also catches a key held by mistake; Ctrl has bit 6 but no
        // constant below, so a held Ctrl fails these comparisons.
        return game.keyLeft | game.keyUp << 1 | game.keyRight << 2 | game.keyDown << 3 | game.keyZ << 4 |
               game.keyX << 5 | game.keyCtrl << 6;
    }
};

// The values must match the shifts in Held.
constexpr int kLeft = 1, kUp = 2, kRight = 4, kDown = 8, kZ = 16, kX = 32;

TEST_F(PadTest, ButtonsHoldTheirKeysWhilePressed) {
    struct Case {
        PadButton button;
        int held;
    };
    // Buttons with 0 hold no key. South, Start and Back are left to tests of their own below,
    // since they act on the game or the shell.
    const Case cases[] = {
        {PadButton::DpadLeft, kLeft}, {PadButton::DpadUp, kUp},          {PadButton::DpadRight, kRight},
        {PadButton::DpadDown, kDown}, {PadButton::LeftShoulder, kZ},     {PadButton::RightShoulder, kX},
        {PadButton::East, 0},         {PadButton::West, 0},              {PadButton::North, 0},
        {PadButton::Guide, 0},        {PadButton::LeftStick, 0},         {PadButton::RightStick, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.button));
        PadButtonChanged(7, c.button, 1);
        EXPECT_EQ(Held(), c.held);
        PadButtonChanged(7, c.button, 0);
        EXPECT_EQ(Held(), 0);
    }
    EXPECT_TRUE(platformCalls.empty());
}

TEST_F(PadTest, TheLeftStickHoldsPastTheDeadZone) {
    struct Case {
        float x, y;
        int held;
    };
    // The dead zone's edge itself still counts as rest; only values beyond it hold a key. Negative
    // y is up. The stick is not centred between cases, so each one also checks that the previous
    // direction is let go, as from -0.51 to 0.51, where Left must give way to Right.
    const Case cases[] = {
        {0.0f, 0.0f, 0},         {kPadDeadZone, -kPadDeadZone, 0}, {-0.51f, 0.0f, kLeft},
        {0.51f, 0.0f, kRight},   {0.0f, -1.0f, kUp},                {0.0f, 1.0f, kDown},
        {-1.0f, -1.0f, kLeft | kUp}, {1.0f, 0.7f, kRight | kDown},  {0.2f, -0.3f, 0},
    };
    for (const Case& c : cases) {
        PadAxisMoved(1, PadAxis::LeftX, c.x);
        PadAxisMoved(1, PadAxis::LeftY, c.y);
        EXPECT_EQ(Held(), c.held) << c.x << ", " << c.y;
    }
    // The right stick holds nothing.
    PadAxisMoved(1, PadAxis::LeftX, 0.0f);
    PadAxisMoved(1, PadAxis::LeftY, 0.0f);
    PadAxisMoved(1, PadAxis::RightX, -1.0f);
    PadAxisMoved(1, PadAxis::RightY, 1.0f);
    EXPECT_EQ(Held(), 0);
}

TEST_F(PadTest, AKeyHeldTwiceIsLetGoByTheLastThatHoldsIt) {
    // Left now gets three holders: pad 1's button, pad 1's stick and pad 2's button. After pad 1
    // lets go of both, pad 2 alone still keeps it down.
    PadButtonChanged(1, PadButton::DpadLeft, 1);
    PadAxisMoved(1, PadAxis::LeftX, -1.0f);
    PadButtonChanged(2, PadButton::DpadLeft, 1);
    PadButtonChanged(1, PadButton::DpadLeft, 0);
    PadAxisMoved(1, PadAxis::LeftX, 0.0f);
    EXPECT_EQ(Held(), kLeft);
    // Pulled out, a pad lets go of what it held; the other pad's keys stay.
    PadButtonChanged(1, PadButton::DpadRight, 1);
    // Pad 1 now holds Right, pad 2 holds Left and Z. Unplugging pad 2 must drop both of its keys
    // and leave Right.
    PadButtonChanged(2, PadButton::LeftShoulder, 1);
    PadUnplugged(2);
    EXPECT_EQ(Held(), kRight);
    PadUnplugged(1);
    EXPECT_EQ(Held(), 0);
    // A release of a pad never seen, or seen no more, does nothing.
    PadButtonChanged(2, PadButton::DpadLeft, 0);
    PadUnplugged(9);
    EXPECT_EQ(Held(), 0);
}

TEST_F(PadTest, FourPadsAtOnceAndNoMore) {
    // Pads 0 to 3 take the four places, so the Down of pad 4 is ignored.
    for (int pad = 0; pad < 5; ++pad) PadButtonChanged(pad, pad == 4 ? PadButton::DpadDown : PadButton::DpadUp, 1);
    EXPECT_EQ(Held(), kUp);
    PadUnplugged(0);
    // Pad 0's place is free now, and pad 4 presses anew because its first press was not kept. Up
    // stays, held by pads 1 to 3.
    PadButtonChanged(4, PadButton::DpadDown, 1);
    EXPECT_EQ(Held(), kUp | kDown);
}

TEST_F(PadTest, TriggersTypeOnceAPress) {
    const float start = diffuseLevel[0];
    PadAxisMoved(1, PadAxis::RightTrigger, 0.6f);
    // Moving further while already pressed types nothing more. The trigger has to fall back, as to
    // 0.3 below, before another pull counts.
    PadAxisMoved(1, PadAxis::RightTrigger, 1.0f);
    EXPECT_EQ(diffuseLevel[0], start + 0.1f);
    PadAxisMoved(1, PadAxis::RightTrigger, 0.3f);
    PadAxisMoved(1, PadAxis::RightTrigger, 0.9f);
    // Added in two steps, not as 0.2f, so that the rounding matches the level's own two steps
    // under an exact comparison.
    EXPECT_EQ(diffuseLevel[0], start + 0.1f + 0.1f);
    PadAxisMoved(1, PadAxis::LeftTrigger, 1.0f);
    EXPECT_EQ(diffuseLevel[0], start + 0.1f + 0.1f - 0.1f);
    EXPECT_EQ(Held(), 0);
}

TEST_F(PadTest, SouthStartsANewGameAndBackQuits) {
    // With the player dead, South's press starts a new game, seen here by the score going from 4
    // back to 0.
    game.playerAlive = 0;
    game.scoreRobots = 4;
    PadButtonChanged(1, PadButton::South, 1);
    EXPECT_EQ(game.scoreRobots, 0);
    EXPECT_TRUE(PadButtonControl(PadButton::South).ok);
    PadButtonChanged(1, PadButton::South, 0);
    EXPECT_TRUE(platformCalls.empty());
    PadButtonChanged(1, PadButton::Back, 1);
    EXPECT_EQ(platformCalls.back(), "quit 0");
}

// Full screen is the north button's alone, and the shell's: it is never a key
// of the game's, so no demo holds it.
TEST_F(PadTest, TheNorthButtonAloneIsFullScreen) {
    // The casts rely on the button values running from 0 to kPadButtonCount - 1 without gaps.
    for (int i = 0; i < kPadButtonCount; ++i) {
        const PadButton button = static_cast<PadButton>(i);
        SCOPED_TRACE(i);
        const PadControl control = PadButtonControl(button);
        EXPECT_EQ(control.fullScreen, button == PadButton::North ? 1 : 0);
        if (control.fullScreen) {
            // Joined with |, the four fields are 0 only if each of them is, so one check covers
            // them all.
            EXPECT_EQ(control.virtualKey | control.character | control.pause | control.ok, 0);
        }
    }
    for (int i = 0; i < kPadAxisCount; ++i) {
        EXPECT_EQ(PadAxisControl(static_cast<PadAxis>(i), 0).fullScreen, 0);
        EXPECT_EQ(PadAxisControl(static_cast<PadAxis>(i), 1).fullScreen, 0);
    }
    PadButtonChanged(1, PadButton::North, 1);
    PadButtonChanged(1, PadButton::North, 0);
    EXPECT_EQ(Held(), 0);
    EXPECT_TRUE(platformCalls.empty());
}

TEST_F(PadTest, UnderTheResultsBoxPadsOnlyLetGo) {
    PadButtonChanged(1, PadButton::DpadLeft, 1);
    // From here presses, trigger pulls included, are ignored, but releases still pass. Otherwise
    // Left, pressed before, would stay held after the player let go of it.
    PadPressesTaken(0);
    PadButtonChanged(1, PadButton::DpadRight, 1);
    PadAxisMoved(1, PadAxis::RightTrigger, 1.0f);
    PadButtonChanged(1, PadButton::Back, 1);
    PadButtonChanged(1, PadButton::DpadLeft, 0);
    EXPECT_EQ(Held(), 0);
    EXPECT_TRUE(platformCalls.empty());
    PadPressesTaken(1);
    PadButtonChanged(1, PadButton::DpadRight, 1);
    EXPECT_EQ(Held(), kRight);
}

TEST_F(PadTest, TheDialogMovesPressesStartsAndCloses) {
    EXPECT_EQ(PadDialogActionOf(PadButton::DpadLeft), PadDialogAction::PreviousSize);
    EXPECT_EQ(PadDialogActionOf(PadButton::DpadRight), PadDialogAction::NextSize);
    EXPECT_EQ(PadDialogActionOf(PadButton::DpadUp), PadDialogAction::PreviousControl);
    EXPECT_EQ(PadDialogActionOf(PadButton::DpadDown), PadDialogAction::NextControl);
    EXPECT_EQ(PadDialogActionOf(PadButton::South), PadDialogAction::Press);
    EXPECT_EQ(PadDialogActionOf(PadButton::Start), PadDialogAction::Start);
    EXPECT_EQ(PadDialogActionOf(PadButton::Back), PadDialogAction::Close);
    EXPECT_EQ(PadDialogActionOf(PadButton::North), PadDialogAction::Nothing);
}

TEST_F(PadTest, StartAndThePauseKeyPauseAndResume) {
    PadButtonChanged(1, PadButton::Start, 1);
    EXPECT_TRUE(GamePaused());
    // The release must not toggle the pause. If it did, the game would be running here, and the
    // pause key would pause it instead of resuming it.
    PadButtonChanged(1, PadButton::Start, 0);
    PauseKeyPressed();
    EXPECT_FALSE(GamePaused());
}

TEST_F(PadTest, TheFocusResumesOnlyThePauseItMade) {
    FocusLost();
    EXPECT_TRUE(GamePaused());
    FocusGained();
    EXPECT_FALSE(GamePaused());
    // Paused by the player, the game stays paused when the focus comes back.
    PauseKeyPressed();
    FocusLost();
    FocusGained();
    EXPECT_TRUE(GamePaused());
    // Lifts the player's own pause, so that the last part starts with the game running.
    PauseKeyPressed();
    // Resumed by the player while away, it is not paused again on return.
    FocusLost();
    // The player's key ends the pause that the loss of focus made, so nothing is left for the
    // returning focus to undo.
    PauseKeyPressed();
    FocusGained();
    EXPECT_FALSE(GamePaused());
}

}  // namespace
