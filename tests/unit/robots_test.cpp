/*
 * Puts the robots, player and prize at chosen places and checks what UpdateRobot or a whole
 * GameTick makes of them. In one step a robot first tests for a capture, then for a pickup, then
 * turns 3 degrees and moves 0.076 along each axis on which it is off its target. The robot named
 * by chaser goes for the player, the other for the prize. A pickup can move the prize and change
 * chaser in the middle of a step, so several tests pin down which values are read before it and
 * which after.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "game/game.h"
#include "tests/support/game_builder.h"

using Robots = GameTest;

namespace {

// Rounds to a fixed number of decimals, for positions that carry the error of many added float
// steps and are easier to state as text.
std::string Shown(float value, int digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

}  // namespace

TEST(TargetHeading, MeasuresFromPlusZTowardPlusX) {
    struct Case {
        float dx, dz, want;
    };
    // Straight along +z is the seam: dx of exactly 0 gives 360, while the tiniest positive dx
    // gives 0. The other cases cover the remaining axes and the four quadrants.
    const Case cases[] = {
        {4.0f, 4.0f, 45.0f},
        {-4.0f, -4.0f, 225.0f},
        {3.0f, 4.0f, 36.869904f},
        {0.0f, 1.0f, 360.0f},
        {1.0f, 0.0f, 90.0f},
        {0.0f, -1.0f, 180.0f},
        {-1.0f, 0.0f, 270.0f},
        {1e-30f, 1.0f, 0.0f},
        {-4.0f, 4.0f, 315.0f},
        {4.0f, -4.0f, 135.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TargetHeading(c.dx, c.dz), c.want) << c.dx << ", " << c.dz;
    }
    // The opposite direction of (3, 4): 180 + 36.8699.
    EXPECT_EQ(Shown(TargetHeading(-3.0f, -4.0f), 4), "216.8699");
}

TEST(TargetHeading, OnTheTargetStaysInRange) {
    // Two zeros have no direction, so no particular angle is asked for, just one in range that
    // does not depend on the sign of the zero.
    float t = TargetHeading(0.0f, 0.0f);
    EXPECT_GE(t, 0.0f);
    EXPECT_LE(t, 360.0f);
    EXPECT_EQ(TargetHeading(0.0f, -0.0f), t);
}

TEST_F(Robots, FirstTickAfterStart) {
    GameTick();
    EXPECT_EQ(game.robots[0].heading, 3.0f);
    EXPECT_EQ(game.robots[1].heading, 3.0f);
    // Each axis moves by the full 0.076 whatever the heading: 4 - 0.076 = 3.924 while the robot
    // has turned a mere 3 degrees.
    EXPECT_EQ(game.robots[0].x, 3.924f);
    EXPECT_EQ(game.robots[0].z, 3.924f);
    EXPECT_EQ(game.robots[1].x, -3.924f);
    EXPECT_EQ(game.robots[1].z, -3.924f);
    EXPECT_EQ(game.chaser, 0);
    EXPECT_EQ(game.playerAlive, 1);
    // Robot 0 hunts the player (225), robot 1 heads for the prize (45).
    EXPECT_EQ(TargetHeading(0.0f - 4.0f, 0.0f - 4.0f), 225.0f);
    EXPECT_EQ(TargetHeading(2.0f + 4.0f, 2.0f + 4.0f), 45.0f);
}

TEST_F(Robots, HunterPassesThePrizeAndTakesItOnTick15) {
    // 14 steps bring robot 0 to 4 - 14 x 0.076 = 2.936, which is 0.936 from the prize at 2 and
    // within reach. The pickup test comes before the step, so it sees this position on tick 15; on
    // tick 14 it still saw 1.012.
    for (int tick = 1; tick <= 14; ++tick) GameTick();
    EXPECT_EQ(game.scoreRobots, 0);
    EXPECT_EQ(Shown(game.robots[0].x - game.prizeX, 3), "0.936");
    EXPECT_EQ(Shown(game.robots[0].z - game.prizeZ, 3), "0.936");
    GameTick();
    EXPECT_EQ(game.scoreRobots, 1);
    // The run's first respawn; robot 1, far from it, becomes the hunter.
    EXPECT_EQ(game.prizeX, -1.53900003f);
    EXPECT_EQ(game.prizeZ, 2.90700006f);
    EXPECT_EQ(game.chaser, 1);
}

TEST_F(Robots, HeadingReaches225OnTick75ThenAlternates) {
    // Robot 0 alone, hunting a player straight along -x -z who stays out of reach.
    game.robots[0] = Robot{4.0f, 4.0f, 0.0f};
    for (int tick = 1; tick <= 75; ++tick) {
        // The player is moved along with the robot, which keeps the target heading at 225 and the
        // distance at 3, outside the capture square.
        game.playerX = game.robots[0].x - 3.0f;
        game.playerZ = game.robots[0].z - 3.0f;
        game.prizeX = -8.0f;
        game.prizeZ = 8.0f;
        UpdateRobot(0);
        if (tick < 75) {
            EXPECT_LT(game.robots[0].heading, 225.0f);
        }
    }
    EXPECT_EQ(game.robots[0].heading, 225.0f);
    for (int tick = 76; tick <= 80; ++tick) {
        game.playerX = game.robots[0].x - 3.0f;
        game.playerZ = game.robots[0].z - 3.0f;
        UpdateRobot(0);
        // A robot at its target heading does not rest: it turns up when below the target and down
        // otherwise, so 225 goes to 222 and back.
        EXPECT_EQ(game.robots[0].heading, tick % 2 == 0 ? 222.0f : 225.0f) << tick;
    }
}

TEST_F(Robots, SettlesJustBelowItsTarget) {
    struct Case {
        float start;
        int tick;
        const char* shown;
    };
    // From 4, 53 steps of 0.076 cover 4.028 and end at -0.028. From -4, 52 steps end at -0.048,
    // and from there on the position holds. The player is in capture range after tick 40, which
    // does not stop the walk.
    const Case cases[] = {
        {4.0f, 40, "0.9600010"},
        {4.0f, 53, "-0.0279989"},
        {4.0f, 200, "-0.0279989"},
        {-4.0f, 200, "-0.0480011"},
    };
    for (const Case& c : cases) {
        SetUp();
        // Hunter with the player on its own z line at x = 0; the prize far off.
        game.robots[0] = Robot{c.start, 5.0f, 0.0f};
        game.playerX = 0.0f;
        game.playerZ = 5.0f;
        game.prizeX = -8.0f;
        game.prizeZ = -8.0f;
        for (int tick = 1; tick <= c.tick; ++tick) UpdateRobot(0);
        EXPECT_EQ(Shown(game.robots[0].x, 7), c.shown) << "from " << c.start << " after " << c.tick;
        // The robot is level with its target on z, so neither direction applies on that axis.
        EXPECT_EQ(game.robots[0].z, 5.0f);
    }
}

TEST_F(Robots, SettledRobotStepsUpAndStraightBack) {
    game.robots[0] = Robot{4.0f, 5.0f, 0.0f};
    game.playerZ = 5.0f;
    game.prizeX = -8.0f;
    game.prizeZ = -8.0f;
    for (int tick = 1; tick <= 53; ++tick) UpdateRobot(0);
    float rest = game.robots[0].x;
    // The two comparisons follow each other in one step: -0.028 is below 0 and goes up to 0.048,
    // which is above 0 and goes back down. Seen from outside, the robot stands still.
    for (int tick = 0; tick < 10; ++tick) {
        UpdateRobot(0);
        EXPECT_EQ(game.robots[0].x, rest);
    }
    EXPECT_EQ(Shown(static_cast<float>(rest + 0.076), 7), "0.0480011");
}

TEST_F(Robots, NearTheSeamItKeepsTurningFullCircles) {
    game.robots[0] = Robot{0.0f, 0.0f, 2.0f};
    game.prizeX = -8.0f;
    game.prizeZ = -8.0f;
    // A player far along +z with a slight +x offset: target heading about 1.15.
    const float targetDx = 0.2f;
    const float targetDz = 9.96f;
    game.playerX = targetDx;
    game.playerZ = targetDz;
    ASSERT_LT(TargetHeading(targetDx, targetDz), 2.0f);
    ASSERT_GT(TargetHeading(targetDx, targetDz), 1.0f);
    // The headings are compared as plain numbers. 2 is above 1.15, so the robot turns down to -1,
    // which becomes 359; that is again above 1.15, so the next turn gives 356.
    UpdateRobot(0);
    EXPECT_EQ(game.robots[0].heading, 359.0f);
    // Undoes the step just made, so that the target heading stays near 1.15 for the second turn.
    game.robots[0].x = 0.0f;
    game.robots[0].z = 0.0f;
    UpdateRobot(0);
    EXPECT_EQ(game.robots[0].heading, 356.0f);
}

TEST_F(Robots, CaptureIsAnOpenSquareOfHalfSizeOne) {
    struct Case {
        float dx, dz;
        int alive;
    };
    // Both distances must be below 1. The corner case just inside is captured at about 1.41 away,
    // while exactly 1 on a single axis is enough to escape.
    const Case cases[] = {
        {0.96f, 0.96f, 0}, {-0.96f, 0.5f, 0}, {1.0f, 0.0f, 1},
        {0.0f, -1.0f, 1},  {0.0f, 0.0f, 0},   {0.9999999f, -0.9999999f, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        game.robots[0] = Robot{0.0f, 0.0f, 0.0f};
        // The other robot and the prize are kept far off, so the result depends on robot 0 alone.
        game.robots[1] = Robot{-8.0f, -8.0f, 0.0f};
        game.prizeX = 8.0f;
        game.prizeZ = -8.0f;
        game.playerX = c.dx;
        game.playerZ = c.dz;
        UpdateRobot(0);
        EXPECT_EQ(game.playerAlive, c.alive) << c.dx << ", " << c.dz;
    }
}

TEST_F(Robots, RobotPickupIncludesItsEdges) {
    struct Case {
        float dx, dz;
        bool taken;
    };
    // Unlike a capture, a pickup counts at a distance of exactly 1; 1.0000001f is the next float
    // above it.
    const Case cases[] = {{1.0f, 1.0f, true}, {-1.0f, 1.0f, true}, {1.0000001f, 0.0f, false}, {0.5f, -1.0000001f, false}};
    for (const Case& c : cases) {
        SetUp();
        game.robots[1] = Robot{0.0f, 0.0f, 0.0f};
        game.robots[0] = Robot{8.0f, 8.0f, 0.0f};
        game.playerX = -8.0f;
        game.playerZ = 8.0f;
        game.prizeX = c.dx;
        game.prizeZ = c.dz;
        // State 4 sends the prize to (0.171, -0.855), again within robot 1's reach. The score is
        // still 1, because a step tests for a pickup once.
        game.randState = 4;
        UpdateRobot(1);
        EXPECT_EQ(game.scoreRobots, c.taken ? 1 : 0) << c.dx << ", " << c.dz;
    }
}

TEST_F(Robots, ClampedRobotStillReachesAPrizeBeyondItsLimit) {
    game.robots[1] = Robot{8.1f, 8.1f, 0.0f};
    game.robots[0] = Robot{-8.0f, -8.0f, 0.0f};
    game.chaser = 0;
    // The farthest place a respawn can give. It lies 0.279 beyond the robot's limit of 8.1, well
    // inside the pickup distance of 1.
    game.prizeX = 8.379f;
    game.prizeZ = 8.379f;
    game.playerX = -8.0f;
    game.playerZ = 2.0f;
    game.randState = 2;
    UpdateRobot(1);
    EXPECT_EQ(game.scoreRobots, 1);
    // The robot still steps toward its target after the pickup, and the limit applies to that step
    // as well.
    EXPECT_LE(game.robots[1].x, 8.1f);
}

TEST_F(Robots, NoScoresChangeAfterACapture) {
    game.playerAlive = 0;
    // Robot 0 stands on the prize's starting place, so the pickup happens and the prize moves to
    // the respawn of state 6, but no point is given.
    game.robots[0] = Robot{2.0f, 2.0f, 0.0f};
    game.randState = 6;
    UpdateRobot(0);
    EXPECT_EQ(game.scoreRobots, 0);
    EXPECT_EQ(game.prizeX, 1.36800003f);
    EXPECT_EQ(game.prizeZ, 3.93300009f);
}

TEST_F(Robots, CatcherDoesNotScoreAPrizeTakenInTheSameStep) {
    // Player and prize are both 0.5 away on each axis. The capture is tested first, so the pickup
    // that follows finds the player caught and moves the prize without a point.
    game.robots[0] = Robot{2.0f, 2.0f, 0.0f};
    game.playerX = 2.5f;
    game.playerZ = 2.5f;
    game.prizeX = 1.5f;
    game.prizeZ = 1.5f;
    game.randState = 8;
    UpdateRobot(0);
    EXPECT_EQ(game.playerAlive, 0);
    EXPECT_EQ(game.scoreRobots, 0);
    EXPECT_NE(game.prizeX, 1.5f);
}

TEST_F(Robots, PlayerWhoScoresAsHeIsCaughtKeepsThePoint) {
    game.playerX = 2.0f;
    game.playerZ = 2.0f;
    game.robots[0] = Robot{2.5f, 2.5f, 0.0f};
    game.robots[1] = Robot{-8.0f, -8.0f, 0.0f};
    game.randState = 12;
    // GameTick tests the player's pickup before the robots' captures. In the opposite order the
    // player would already be caught, and a caught player does not score.
    GameTick();
    EXPECT_EQ(game.scorePlayer, 1);
    EXPECT_EQ(game.playerAlive, 0);
}

TEST_F(Robots, BothRobotsCanHuntInOneTick) {
    // Robot 0 reads chaser 0 and hunts; robot 1 then takes the prize, and a
    // respawn far from robot 0 makes robot 1 the hunter in its own step.
    // From state 3 the respawn is (-0.342, 7.866): nearer robot 0's corner.
    game.randState = 3;
    game.robots[0] = Robot{6.0f, 6.0f, 0.0f};
    game.robots[1] = Robot{-2.0f, -2.0f, 0.0f};
    game.prizeX = -2.5f;
    game.prizeZ = -2.5f;
    game.playerX = 8.0f;
    game.playerZ = -8.0f;
    game.chaser = 0;
    UpdateRobot(0);
    // Robot 0 stepped toward the player: +x and -z.
    EXPECT_EQ(game.robots[0].x, static_cast<float>(6.0f + 0.076));
    EXPECT_EQ(game.robots[0].z, static_cast<float>(6.0f - 0.076));
    // Robot 1 reads chaser after its pickup. Its rectangle to the new prize is 1.658 x 9.866,
    // about 16.4, against about 12.5 for robot 0, so it is the hunter by the time it picks a
    // direction.
    UpdateRobot(1);
    EXPECT_EQ(game.prizeX, -0.342000008f);
    EXPECT_EQ(game.prizeZ, 7.86600018f);
    EXPECT_EQ(game.chaser, 1);
    // Robot 1 hunts too: it steps toward the player, not toward the new prize.
    EXPECT_EQ(game.robots[1].x, static_cast<float>(-2.0f + 0.076));
    // The z axis tells the two targets apart: the player lies toward -z and the new prize toward
    // +z, while both lie toward +x.
    EXPECT_EQ(game.robots[1].z, static_cast<float>(-2.0f - 0.076));
}

TEST_F(Robots, PrizeSeekerWalksToTheNewPlaceAfterItsOwnPickup) {
    // From state 4 the respawn is (0.171, -0.855): robot 0 stays the hunter.
    game.randState = 4;
    game.chaser = 0;
    // Heading 90 lies between the old place (45) and the new one (90 to 180).
    game.robots[1] = Robot{0.0f, 0.0f, 90.0f};
    game.robots[0] = Robot{8.0f, 8.0f, 0.0f};
    game.playerX = 8.0f;
    game.playerZ = 6.0f;
    game.prizeX = 0.5f;
    game.prizeZ = 0.5f;
    UpdateRobot(1);
    // These three are preconditions: with another respawn or hunter, the checks below would say
    // nothing about old and new target.
    ASSERT_EQ(game.prizeX, 0.171000004f);
    ASSERT_EQ(game.prizeZ, -0.855000019f);
    ASSERT_EQ(game.chaser, 0);
    // It walks toward the new place (+x, -z) ...
    EXPECT_EQ(game.robots[1].x, static_cast<float>(0.0f + 0.076));
    EXPECT_EQ(game.robots[1].z, static_cast<float>(0.0f - 0.076));
    // ... but turned toward the old one (+x +z, heading 45): down from 90 by 3.
    EXPECT_EQ(game.robots[1].heading, 87.0f);
}
