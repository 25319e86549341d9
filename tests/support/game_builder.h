#pragma once

// The game's state as the tests build it.
#include <gtest/gtest.h>

#include "game/game.h"

// The values of a fresh start-up in game, the robots on their places.
inline void StartFreshGame() {
    game = GameState{};
    PlaceRobots();
}

// A game under way: the places, angles, steps, prize, robots, keys, settings
// and scores all away from their start-up values.
inline GameState MidGame() {
    GameState s;
    s.playerX = 1.5f;
    s.playerZ = -2.25f;
    s.viewAngle = 366.0f;
    s.moveAngle = 96.0f;
    s.stepX = 0.2f;
    s.stepZ = -0.1f;
    s.prizeX = -3.5f;
    s.prizeZ = 6.25f;
    s.prizeSpin = 42.0f;
    s.robotTilt = -2.1f;
    s.robotTiltRate = -0.7f;
    s.flareSize = 1.3f;
    s.chaser = 1;
    s.keyLeft = 1;
    s.keyUp = 1;
    s.keyZ = 1;
    s.bilinear = 0;
    s.resIndex = 4;
    s.scorePlayer = 3;
    s.scoreRobots = 5;
    s.robots[0] = Robot{-7.5f, 2.0f, 123.0f};
    s.robots[1] = Robot{6.0f, -1.0f, 300.0f};
    return s;
}

// Every case starts from the values of a fresh start-up.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override { StartFreshGame(); }
};
