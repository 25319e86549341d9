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

// The prize coordinate that GameRand() % 100 == r gives, by the placement formula.
inline float ExpectedCoord(int r) {
    double u = static_cast<double>(static_cast<float>(r)) / static_cast<double>(100.0f);
    return static_cast<float>(2.0 * (0.95 * (9.0 * u)) - 8.55);
}

// Seeds the generator and returns the next two draws % 100, then seeds it
// again so the game makes the very same draws.
inline void PeekTwoDraws(unsigned seed, int* first, int* second) {
    game.randState = seed;
    *first = GameRand() % 100;
    *second = GameRand() % 100;
    game.randState = seed;
}
