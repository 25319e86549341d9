/*
 * Sets keys and angles in the shared game state, calls MovePlayer and compares the result, mostly
 * by exact float equality. A turn adds 354 (left) or 6 (right) to the view angle, sets the move
 * angle 270 beyond it and computes a step of length 0.25 from that. Up adds the stored step to the
 * position and Down subtracts it, so walking depends on an earlier turn. Side steps go along 180
 * degrees from the view and leave the stored step alone. The position is finally held within 8.55
 * of the centre on both axes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/game.h"
#include "tests/support/game_builder.h"

using PlayerMotion = GameTest;

// The step is computed by a turn and is zero at the start, so Up adds zero ten times over.
TEST_F(PlayerMotion, UpWithoutATurnMovesNothing) {
    game.keyUp = 1;
    for (int i = 0; i < 10; ++i) MovePlayer();
    EXPECT_EQ(game.playerX, 0.0f);
    EXPECT_EQ(game.playerZ, 0.0f);
}

TEST_F(PlayerMotion, OneTurnFromStart) {
    struct Case {
        int left, right;
        float viewAngle, moveAngle, stepX, stepZ;
    };
    // Right: 0 + 6 = 6 and 6 + 270 = 276; 0.25 x cos 276 is 0.0261 and 0.25 x sin 276 is -0.2486.
    // Left adds 354 instead of subtracting 6, so its move angle is 624 and the x step changes
    // sign.
    const Case cases[] = {
        {0, 1, 6.0f, 276.0f, 0.026132116f, -0.24863048f},
        {1, 0, 354.0f, 624.0f, -0.026132116f, -0.24863048f},
    };
    for (const Case& c : cases) {
        // Starts the case over; without it the second turn would add to the first and give 6 + 354
        // = 360.
        SetUp();
        game.keyLeft = c.left;
        game.keyRight = c.right;
        MovePlayer();
        EXPECT_EQ(game.viewAngle, c.viewAngle);
        EXPECT_EQ(game.moveAngle, c.moveAngle);
        EXPECT_EQ(game.stepX, c.stepX);
        EXPECT_EQ(game.stepZ, c.stepZ);
        EXPECT_EQ(game.playerX, 0.0f);
        EXPECT_EQ(game.playerZ, 0.0f);
    }
}

TEST_F(PlayerMotion, TurnThenWalkForwardAndBack) {
    game.keyRight = 1;
    MovePlayer();
    // Released before walking: a second turn would replace the step that the expected position is
    // made of.
    game.keyRight = 0;
    game.keyUp = 1;
    MovePlayer();
    EXPECT_EQ(game.playerX, 0.026132116f);
    EXPECT_EQ(game.playerZ, -0.24863048f);
    game.keyUp = 0;
    game.keyDown = 1;
    MovePlayer();
    EXPECT_EQ(game.playerX, 0.0f);
    EXPECT_EQ(game.playerZ, 0.0f);
}

TEST_F(PlayerMotion, CtrlArrowAndLetterTogetherSideStepTwice) {
    // viewAngle 0: the side step along 180 degrees points to -x, the player's left.
    const float sideZ = static_cast<float>(0.25 * static_cast<float>(std::sin(3.141592653589793)));
    struct Case {
        int left, right, z, x;
        float wantX, wantZ;
    };
    // The arrow and the letter are handled separately, so 0.25 is moved twice. Right and X
    // subtract the same 180-degree step that left and Z add, which flips both signs while the move
    // angle stays 180.
    const Case cases[] = {
        {1, 0, 1, 0, -0.5f, 2 * sideZ},
        {0, 1, 0, 1, 0.5f, -2 * sideZ},
    };
    for (const Case& c : cases) {
        SetUp();
        game.keyCtrl = 1;
        game.keyLeft = c.left;
        game.keyRight = c.right;
        game.keyZ = c.z;
        game.keyX = c.x;
        MovePlayer();
        EXPECT_EQ(game.playerX, c.wantX);
        EXPECT_EQ(game.playerZ, c.wantZ);
        // With Ctrl held the arrows do not turn, so a later Up would still walk along the old
        // step.
        EXPECT_EQ(game.viewAngle, 0.0f);
        EXPECT_EQ(game.stepX, 0.0f);
        EXPECT_EQ(game.stepZ, 0.0f);
        EXPECT_EQ(game.moveAngle, 180.0f);
    }
}

// Neither key cancels the other: 354 + 6 = 360 is added in one tick, and 360 + 270 = 630 is the
// move angle.
TEST_F(PlayerMotion, LeftAndRightTogetherAdd360) {
    game.keyLeft = 1;
    game.keyRight = 1;
    MovePlayer();
    EXPECT_EQ(game.viewAngle, 360.0f);
    EXPECT_EQ(game.moveAngle, 630.0f);
    MovePlayer();
    EXPECT_EQ(game.viewAngle, 720.0f);
}

TEST_F(PlayerMotion, CtrlAloneDoesNothing) {
    game.keyCtrl = 1;
    MovePlayer();
    // The expected values come from a newly made state, so this test needs no change when the
    // starting values do.
    GameState fresh;
    fresh.keyCtrl = 1;
    EXPECT_EQ(game.playerX, fresh.playerX);
    EXPECT_EQ(game.viewAngle, fresh.viewAngle);
    EXPECT_EQ(game.moveAngle, fresh.moveAngle);
    EXPECT_EQ(game.stepX, fresh.stepX);
}

TEST_F(PlayerMotion, ZAndXIgnoreCtrl) {
    game.keyZ = 1;
    MovePlayer();
    float withoutCtrl = game.playerX;
    // Put back to the start so that the second position is again the length of one side step, now
    // with Ctrl held.
    game.playerX = 0.0f;
    game.keyCtrl = 1;
    MovePlayer();
    EXPECT_EQ(game.playerX, withoutCtrl);
    EXPECT_EQ(withoutCtrl, -0.25f);
}

TEST_F(PlayerMotion, ViewAngleIsNotWrappedBelow2To24) {
    // 120 turns of 6 make 720, two whole turns, and stay 720. Whole numbers below 2^24 are exact
    // in a float, so nothing is lost by letting the angle grow.
    game.keyRight = 1;
    for (int i = 0; i < 120; ++i) MovePlayer();
    EXPECT_EQ(game.viewAngle, 720.0f);
}

// A turn that leaves the view angle at 2^24 or more brings it into one turn
// with fmodf, exactly, before the step is computed; one that leaves it below
// keeps it whole. The step is the one of the same turn made onto the small angle.
TEST_F(PlayerMotion, ATurnReaching2To24WrapsTheAngleIntoOneTurn) {
    struct Case {
        int left;
        float before, after;
    };
    const Case cases[] = {
        {1, 16776860.0f, 16777214.0f},  // below 2^24: kept
        {1, 16776862.0f, 136.0f},       // 2^24 exactly: 46603 turns and 136
        {1, 16776900.0f, 174.0f},
        {0, 16777208.0f, 16777214.0f},
        {0, 16777210.0f, 136.0f},
        {0, 16777212.0f, 138.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        const float increment = c.left ? 354.0f : 6.0f;
        SetUp();
        game.keyLeft = c.left;
        game.keyRight = 1 - c.left;
        // The reference run lands on the same angle without crossing the limit: for 136 with a
        // left turn it starts at 136 - 354 = -218. In the first case both runs start from the same
        // 16776860.
        game.viewAngle = c.after - increment;
        MovePlayer();
        // Copied before SetUp, which overwrites the shared state.
        const GameState fromSmall = game;
        SetUp();
        game.keyLeft = c.left;
        game.keyRight = 1 - c.left;
        game.viewAngle = c.before;
        MovePlayer();
        EXPECT_EQ(game.viewAngle, c.after);
        EXPECT_EQ(game.moveAngle, c.after + 270.0f);
        EXPECT_EQ(game.moveAngle, fromSmall.moveAngle);
        EXPECT_EQ(game.stepX, fromSmall.stepX);
        EXPECT_EQ(game.stepZ, fromSmall.stepZ);
    }
}

// Turning left from the start: the tick that takes the angle to 2^24 or more
// gives the angle that turn leaves in one turn, and with it the step of that
// angle reached from 0.
TEST_F(PlayerMotion, TheTickThatCrosses2To24) {
    game.keyLeft = 1;
    for (int tick = 1; tick < 47394; ++tick) MovePlayer();
    EXPECT_EQ(game.viewAngle, 16777122.0f);  // 47393 x 354, the last below 2^24
    MovePlayer();
    EXPECT_EQ(game.viewAngle, 36.0f);  // 47394 x 354 = 16777476, less 46604 turns
    const float stepX = game.stepX;
    const float stepZ = game.stepZ;
    SetUp();
    game.keyRight = 1;
    for (int tick = 0; tick < 6; ++tick) MovePlayer();
    EXPECT_EQ(game.viewAngle, 36.0f);
    EXPECT_EQ(game.stepX, stepX);
    EXPECT_EQ(game.stepZ, stepZ);
}

// After 400,000 left-turning ticks (where a right turn used to be lost) the
// angle is still whole: 400,000 x 354 is 120 in one turn, and a right turn
// still adds 6.
TEST_F(PlayerMotion, ARightTurnIsStillSixDegreesAfter400000TurningTicks) {
    game.keyLeft = 1;
    for (int tick = 0; tick < 400000; ++tick) MovePlayer();
    // Compared within one turn, because the angle is wrapped on crossing 2^24 and may otherwise
    // hold many turns. A wrap removes whole turns, so the remainder survives: 141600000 less
    // 393333 turns is 120.
    EXPECT_EQ(std::fmod(game.viewAngle, 360.0f), 120.0f);
    EXPECT_LT(game.viewAngle, 16777216.0f);
    const float before = game.viewAngle;
    game.keyLeft = 0;
    game.keyRight = 1;
    MovePlayer();
    EXPECT_EQ(game.viewAngle, before + 6.0f);
    EXPECT_EQ(std::fmod(game.viewAngle, 360.0f), 126.0f);
}

struct ClampCase {
    float x, z, stepX, stepZ;
    float wantX, wantZ;
};

TEST_F(PlayerMotion, ArenaClampHoldsEverySide) {
    // From 8.5 a step of 0.25 would reach 8.75 and is held at 8.55. From 8.3 it lands on the limit
    // itself, and from 8.0 it reaches 8.25 and is left alone. The corner case shows that both axes
    // are held in the same call.
    const ClampCase cases[] = {
        {8.5f, 0.0f, 0.25f, 0.0f, 8.55f, 0.0f},
        {8.55f, 0.0f, 0.0f, 0.0f, 8.55f, 0.0f},
        {-8.5f, 0.0f, -0.25f, 0.0f, -8.55f, 0.0f},
        {0.0f, 8.5f, 0.0f, 0.25f, 0.0f, 8.55f},
        {0.0f, -8.5f, 0.0f, -0.25f, 0.0f, -8.55f},
        {8.4f, -8.4f, 0.25f, -0.25f, 8.55f, -8.55f},
        {8.3f, 0.0f, 0.25f, 0.0f, 8.55f, 0.0f},
        {8.0f, 0.0f, 0.25f, 0.0f, 8.25f, 0.0f},
    };
    for (const ClampCase& c : cases) {
        game = GameState{};
        game.playerX = c.x;
        game.playerZ = c.z;
        // Set directly, which works because no turn key is held: a turn would compute the step
        // anew.
        game.stepX = c.stepX;
        game.stepZ = c.stepZ;
        game.keyUp = 1;
        MovePlayer();
        EXPECT_EQ(game.playerX, c.wantX) << "from " << c.x << ", " << c.z;
        EXPECT_EQ(game.playerZ, c.wantZ) << "from " << c.x << ", " << c.z;
    }
    // The limit as a float lies slightly above the decimal 8.55, which matters to code that
    // compares it with a double.
    EXPECT_EQ(static_cast<double>(8.55f), 8.550000190734863);
}

TEST_F(PlayerMotion, UpAndDownTogetherStayPut) {
    // The same step is added and subtracted in one call; (1, 1) is far from the walls, so the
    // clamp has no part in the result.
    game.stepX = 0.026132116f;
    game.stepZ = -0.24863048f;
    game.playerX = 1.0f;
    game.playerZ = 1.0f;
    game.keyUp = 1;
    game.keyDown = 1;
    MovePlayer();
    EXPECT_EQ(game.playerX, 1.0f);
    EXPECT_EQ(game.playerZ, 1.0f);
}
