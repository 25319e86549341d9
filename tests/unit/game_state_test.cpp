/*
 * Fills the record with marked values, copies it, edits the copy into the expected result and
 * compares the two after ResetForNewGame.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "game/game.h"

TEST(GameState, NewGameResetsOnlyPlayerRobotsScoresAndAlive) {
    game = GameState{};
    game.playerX = 3.0f;
    game.playerZ = -2.0f;
    game.viewAngle = 366.0f;
    game.stepX = 0.25f;
    game.prizeX = -5.13f;
    game.prizeSpin = 42.0f;
    game.chaser = 1;
    game.keyUp = 1;
    game.playerAlive = 0;
    game.scorePlayer = 3;
    game.scoreRobots = 5;
    game.robots[0] = Robot{1.0f, 2.0f, 90.0f};
    game.robots[1] = Robot{-1.0f, 7.0f, 180.0f};
    game.randState = 987654321u;
    // The copy is taken before the call, so a reset that also touched randState, the keys or the
    // prize would show up as a differing byte.
    GameState want = game;
    want.playerX = 0.0f;
    want.playerZ = 0.0f;
    want.playerAlive = 1;
    want.scorePlayer = 0;
    want.scoreRobots = 0;
    want.robots[0] = Robot{4.0f, 4.0f, 0.0f};
    want.robots[1] = Robot{-4.0f, -4.0f, 0.0f};

    ResetForNewGame();
    // The record holds only floats and ints without padding, so bytes compare fields.
    EXPECT_EQ(std::memcmp(&game, &want, sizeof game), 0);
    EXPECT_EQ(game.robots[1].x, -4.0f);
    EXPECT_EQ(game.viewAngle, 366.0f);
    EXPECT_EQ(game.prizeX, -5.13f);
}
