/*
 * Drives GameTick with pseudo-random held keys and checks the ranges of the shared game state
 * after the tick. Key bits and the moments of restarting come from one generator with a fixed
 * seed, so a failing tick comes up again on the next run. The ASSERT checks stop at the first
 * broken range and print its tick.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "game/game.h"
#include "tests/support/game_builder.h"

using LongRun = GameTest;

namespace {

bool Finite(float v) { return std::isfinite(v); }

}  // namespace

// Random held keys for a million ticks, with a new game now and then after a
// capture: every invariant of the record holds after every tick.
TEST_F(LongRun, InvariantsHoldOnEveryTick) {
    std::mt19937 keys(12345);
    bool respawned = false;
    const float startX = game.prizeX;
    const float startZ = game.prizeZ;
    int captures = 0;
    int prizes = 0;
    for (int tick = 0; tick < 1000000; ++tick) {
        if (tick % 7 == 0) {
            // One draw sets all seven keys from separate bits, and they stay held for seven ticks.
            // Bits of 5 (binary 101) hold left and up, and also down, Z and X, whose bit groups
            // are then zero.
            unsigned bits = keys();
            game.keyLeft = bits & 1;
            game.keyRight = (bits >> 1) & 1;
            game.keyUp = (bits >> 2) & 1;
            game.keyDown = ((bits >> 3) & 7) == 0;
            game.keyCtrl = (bits >> 6) & 1;
            game.keyZ = ((bits >> 7) & 3) == 0;
            game.keyX = ((bits >> 9) & 3) == 0;
        }
        int scoresBefore = game.scorePlayer + game.scoreRobots;
        GameTick();
        // Compared before a possible reset, so that a change the reset makes to the scores is not
        // counted as a prize.
        if (game.scorePlayer + game.scoreRobots != scoresBefore) ++prizes;
        // The draw happens only while the player is caught. About 50 ticks pass on average before
        // the reset, so the ranges are checked in the caught state too.
        if (!game.playerAlive && keys() % 50 == 0) {
            ++captures;
            ResetForNewGame();
        }
        if (game.prizeX != startX || game.prizeZ != startZ) respawned = true;

        ASSERT_TRUE(game.playerX >= -8.55f && game.playerX <= 8.55f) << tick;
        ASSERT_TRUE(game.playerZ >= -8.55f && game.playerZ <= 8.55f) << tick;
        for (const Robot& r : game.robots) {
            ASSERT_TRUE(r.x >= -8.1f && r.x <= 8.1f) << tick;
            ASSERT_TRUE(r.z >= -8.1f && r.z <= 8.1f) << tick;
            ASSERT_TRUE(r.heading >= 0.0f && r.heading <= 360.0f) << tick << " " << r.heading;
        }
        ASSERT_TRUE(game.prizeSpin >= 0.0f && game.prizeSpin <= 360.0f) << tick;
        ASSERT_TRUE(game.flareSize >= 0.1f && game.flareSize <= 2.0f) << tick;
        ASSERT_TRUE(game.chaser == 0 || game.chaser == 1) << tick;
        ASSERT_TRUE(game.robotTilt > -6.5f && game.robotTilt < 6.5f) << tick;
        if (respawned) {
            // The upper limit is the largest respawn coordinate: -8.55 + 99 x 0.171 = 8.379.
            ASSERT_TRUE(game.prizeX >= -8.55f && game.prizeX <= 8.379f) << tick;
            ASSERT_TRUE(game.prizeZ >= -8.55f && game.prizeZ <= 8.379f) << tick;
        }
        ASSERT_TRUE(Finite(game.viewAngle) && Finite(game.moveAngle) && Finite(game.stepX) &&
                    Finite(game.stepZ))
            << tick;
    }
    // The run really exercised captures and pickups.
    EXPECT_GT(captures, 10);
    EXPECT_GT(prizes, 100);
}
