/*
 * Checks ResetForNewGame on a game in progress by comparing the whole state with an expected copy.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "game/game.h"
#include "tests/support/game_builder.h"

TEST(GameState, NewGameResetsOnlyPlayerRobotsScoresAndAlive) {
    game = MidGame();
    game.playerAlive = 0;
    game.randState = 987654321u;
    // Copied after randState is set, so the reset must leave 987654321 there while playerAlive
    // goes from 0 back to 1.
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
    EXPECT_EQ(game.prizeX, -3.5f);
}
