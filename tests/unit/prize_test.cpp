/*
 * Follows the prize from the random draw to its place in the arena, then to pickup and animation.
 * GameRand advances randState, RandomArenaCoord turns one draw into a coordinate, and RespawnPrize
 * takes two of them and then picks the hunting robot through ChooseChaser. Expected positions
 * therefore depend on the generator state and on the number of draws made before. Many tests set
 * randState just ahead of a respawn for this reason. The last tests step the spin, tilt and flare
 * counters, which use no draws.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "game/game.h"
#include "tests/support/game_builder.h"

using Prize = GameTest;

namespace {

// Seeds the generator so that its (skip + 1)-th draw is the first one whose
// value % 100 equals r; returns false when none comes within reach.
bool SeedForDraw(int r, unsigned seed, int* skip) {
    // The first pass searches; the second rewinds to the seed and repeats the n draws before the
    // match, so the caller's next draw is the match itself.
    game.randState = seed;
    for (int n = 0; n < 100000; ++n) {
        if (GameRand() % 100 == r) {
            *skip = n;
            game.randState = seed;
            for (int k = 0; k < n; ++k) GameRand();
            return true;
        }
    }
    // The state is now 100000 draws past the seed, so a caller must not go on after false.
    return false;
}

}  // namespace

TEST_F(Prize, GameRandIsTheWindowsRuntimeSequenceFromStateOne) {
    const int want[] = {41, 18467, 6334, 26500, 19169};
    for (int w : want) EXPECT_EQ(GameRand(), w);
}

TEST_F(Prize, GameRandWrapsItsStateAndKeepsFifteenBits) {
    struct Case {
        std::uint32_t state;
        std::uint32_t next;
        int draw;
    };
    // The next state is state x 214013 + 2531011 modulo 2^32, and the draw is its high half
    // without the top bit. State 0xFFFFFFFF counts as -1: 2531011 - 214013 = 2316998, and 2316998
    // / 65536 gives 35.
    const Case cases[] = {
        {0xFFFFFFFFu, 2316998u, 35},         // the product wraps past 2^32
        {0u, 2531011u, 38},                  // the increment alone
        {0x701BF641u, 0xFFFF0000u, 32767},   // the top bit of the high half is dropped
    };
    for (const Case& c : cases) {
        game.randState = c.state;
        EXPECT_EQ(GameRand(), c.draw) << c.state;
        EXPECT_EQ(game.randState, c.next) << c.state;
    }
}

TEST_F(Prize, FirstRespawnsOfARunTakeTheSequenceInOrder) {
    // Draws 41, 18467, 6334, 26500, 19169: % 100 gives 41, 67, 34, 0, 69.
    const float want[] = {-1.53900003f, 2.90700006f, -2.73600006f, -8.55000019f, 3.24900007f};
    // The coordinate is -8.55 + 0.171 x (draw % 100): 41 gives -8.55 + 7.011 = -1.539.
    for (float w : want) EXPECT_EQ(RandomArenaCoord(), w);
    // A new state puts the generator back at its start, so the respawn uses the first two values
    // of the table, x before z.
    game = GameState{};
    RespawnPrize();
    EXPECT_EQ(game.prizeX, -1.53900003f);
    EXPECT_EQ(game.prizeZ, 2.90700006f);
}

TEST_F(Prize, SequenceGoesOnAcrossANewGame) {
    GameRand();
    GameRand();
    game.playerAlive = 0;
    game.scoreRobots = 3;
    // Two draws are already used. The reset neither reseeds nor draws, so the third and fourth
    // values of the sequence come next.
    ResetForNewGame();
    EXPECT_EQ(GameRand(), 6334);
    EXPECT_EQ(GameRand(), 26500);
}

TEST_F(Prize, RandomCoordForATableOfDraws) {
    struct Case {
        int r;  // the draw % 100
        float want;
    };
    // The 100 places are 0.171 apart, from -8.55 up to 8.379; the opposite edge at 8.55 is never
    // drawn.
    const Case cases[] = {
        {0, -8.55000019f},
        {1, -8.37899971f},
        {18, -5.47200012f},  // a float quotient would give -5.47199965
        {34, -2.73600006f},  // ... -2.73599982
        {41, -1.53900003f},
        // 0.95 * 4.5 comes out just under 8.55 / 2: a rounding step below zero.
        {50, -1.77635684e-15f},
        {67, 2.90700006f},   // ... 2.9070003
        {98, 8.20800018f},
        {99, 8.37899971f},
    };
    for (const Case& c : cases) {
        int skip = 0;
        ASSERT_TRUE(SeedForDraw(c.r, 11, &skip));
        EXPECT_EQ(RandomArenaCoord(), c.want) << "r = " << c.r;
    }
}

TEST_F(Prize, RespawnDrawsXThenZThenChoosesTheHunter) {
    // From the start-up state the draws are 41 and 18467; robot 1 at (-4, -4)
    // has the larger rectangle to (-1.539, 2.907).
    game.chaser = 0;
    // Robot 1's rectangle is 2.461 x 6.907, about 17.0. Robot 0 at (4, 4) has 5.539 x 1.093, about
    // 6.1, so the hunter changes from 0 to 1.
    RespawnPrize();
    EXPECT_EQ(game.prizeX, -1.53900003f);
    EXPECT_EQ(game.prizeZ, 2.90700006f);
    EXPECT_EQ(game.chaser, 1);
    game.randState = 9;
    RespawnPrize();
    EXPECT_EQ(game.prizeX, 3.07800007f);
    EXPECT_EQ(game.prizeZ, 0.171000004f);
}

TEST_F(Prize, ChooserPicksTheLargerRectangleAndRobotOneOnATie) {
    struct Case {
        float prizeX, prizeZ;
        Robot r0, r1;
        int want;
    };
    // Robot 0 must have the strictly larger area. For the prize at (3, 3) the areas are 1 x 1 and
    // 7 x 7. Area is not distance: a robot level with the prize on one axis has area 0 however far
    // away it is.
    const Case cases[] = {
        {0.0f, 0.0f, {4, 4, 0}, {-4, -4, 0}, 1},   // equal areas
        {4.0f, 0.0f, {4, 4, 0}, {-4, -4, 0}, 1},   // robot 0 lined up: area 0
        {0.0f, -4.0f, {4, 4, 0}, {-4, -4, 0}, 0},  // robot 1 lined up
        {-4.0f, 4.0f, {-4, 1, 0}, {4, 4, 0}, 1},   // both lined up: both 0
        {3.0f, 3.0f, {4, 4, 0}, {-4, -4, 0}, 1},   // robot 1 farther
        {-3.0f, -3.0f, {4, 4, 0}, {-4, -4, 0}, 0}, // robot 0 farther
    };
    for (const Case& c : cases) {
        game.prizeX = c.prizeX;
        game.prizeZ = c.prizeZ;
        game.robots[0] = c.r0;
        game.robots[1] = c.r1;
        // Starts at the wrong robot, so a call that leaves the hunter unchanged fails the case.
        game.chaser = 1 - c.want;
        ChooseChaser();
        EXPECT_EQ(game.chaser, c.want) << "prize " << c.prizeX << ", " << c.prizeZ;
    }
}

TEST_F(Prize, PlayerPickupZoneIsASquareWithItsEdges) {
    struct Case {
        float dx, dz;
        bool taken;
    };
    // Both axis distances must be at most 0.6, so the corner (0.6, 0.6) counts although it is
    // about 0.85 away. The value 0.6000001f is the next float above 0.6f.
    const Case cases[] = {
        {0.6f, 0.6f, true},       {-0.6f, -0.6f, true},       {0.6f, -0.6f, true},
        {0.6000001f, 0.0f, false}, {0.0f, -0.6000001f, false}, {0.5f, 0.5f, true},
        {0.59f, 0.59f, true},     {0.0f, 0.0f, true},         {1.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        SetUp();
        // Prize at 0 so the differences are the exact floats of the table.
        game.prizeX = 0.0f;
        game.prizeZ = 0.0f;
        game.playerX = c.dx;
        game.playerZ = c.dz;
        CheckPlayerPickup();
        EXPECT_EQ(game.scorePlayer, c.taken ? 1 : 0) << c.dx << ", " << c.dz;
        if (c.taken) {
            // SetUp has restored the start-up generator state, so a taken prize moves to the first
            // place of the sequence.
            EXPECT_EQ(game.prizeX, -1.53900003f);
            EXPECT_EQ(game.prizeZ, 2.90700006f);
        } else {
            EXPECT_EQ(game.prizeX, 0.0f);
            EXPECT_EQ(game.prizeZ, 0.0f);
        }
    }
}

TEST_F(Prize, CaughtPlayerMovesThePrizeButDoesNotScore) {
    game.playerAlive = 0;
    game.playerX = 2.0f;
    game.playerZ = 2.0f;
    game.randState = 9;
    // The player stands on the prize's starting place. The pickup still causes a respawn, here the
    // one from state 9; just the point is withheld.
    CheckPlayerPickup();
    EXPECT_EQ(game.scorePlayer, 0);
    EXPECT_EQ(game.prizeX, 3.07800007f);
    EXPECT_EQ(game.prizeZ, 0.171000004f);
}

TEST_F(Prize, SpinShows360ForOneTickThenZero) {
    // The spin grows by 2 a tick: 179 x 2 = 358. The tick that wraps shows 0 and adds nothing, so
    // a full cycle has 181 values, 0 to 360.
    for (int tick = 1; tick <= 179; ++tick) AdvanceSpinAndTilt();
    EXPECT_EQ(game.prizeSpin, 358.0f);
    AdvanceSpinAndTilt();
    EXPECT_EQ(game.prizeSpin, 360.0f);
    AdvanceSpinAndTilt();
    EXPECT_EQ(game.prizeSpin, 0.0f);
    AdvanceSpinAndTilt();
    EXPECT_EQ(game.prizeSpin, 2.0f);
}

TEST_F(Prize, TiltSwingsPastSixAndBack) {
    float highest = 0.0f;
    float lowest = 0.0f;
    int reversals = 0;
    // 36 ticks are one full swing at 0.7 a tick: up to 6.3 on tick 9, down to -6.3 on tick 27 and
    // back near 0 on tick 36. The rate changes sign on the two ticks that pass 6 and -6.
    for (int tick = 1; tick <= 36; ++tick) {
        float rate = game.robotTiltRate;
        AdvanceSpinAndTilt();
        if (game.robotTiltRate != rate) ++reversals;
        if (game.robotTilt > highest) highest = game.robotTilt;
        if (game.robotTilt < lowest) lowest = game.robotTilt;
        if (tick == 9) {
            EXPECT_GT(game.robotTilt, 6.0f);
            EXPECT_EQ(game.robotTiltRate, -0.7f);
        }
    }
    EXPECT_EQ(reversals, 2);
    EXPECT_GT(highest, 6.0f);
    EXPECT_LT(highest, 6.4f);
    EXPECT_LT(lowest, -6.0f);
    EXPECT_GT(lowest, -6.4f);
    // Not clamped: the tilt itself passes 6 before the rate turns.
    EXPECT_EQ(game.robotTiltRate, 0.7f);
}

TEST_F(Prize, FlareRestartsOnTheSeventeenthTick) {
    for (int tick = 1; tick <= 16; ++tick) PulseFlare();
    // Shown as 1.9: each float sum carries a little more than 0.1.
    EXPECT_EQ(game.flareSize, 1.90000033f);
    PulseFlare();
    EXPECT_EQ(game.flareSize, 0.1f);
    // The first cycle is shorter because the flare starts at about 0.3. From 0.1 it takes 18 ticks
    // to reach 1.9, and the nineteenth would reach 2.0 and restarts it instead.
    for (int tick = 1; tick <= 18; ++tick) {
        PulseFlare();
        EXPECT_LT(game.flareSize, 2.0f);
    }
    PulseFlare();
    EXPECT_EQ(game.flareSize, 0.1f);
}
