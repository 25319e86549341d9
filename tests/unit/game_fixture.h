#pragma once

#include <gtest/gtest.h>

#include "game/game.h"

// Every case starts from the values of a fresh start-up.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = GameState{};
        PlaceRobots();
    }
};
