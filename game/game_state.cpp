/*
 * Holds the one game record and resets the player, scores and robots for a new game.
 */
#include "game/game_state.h"

GameState game;

void PlaceRobots() {
    game.robots[0] = Robot{4.0f, 4.0f, 0.0f};
    game.robots[1] = Robot{-4.0f, -4.0f, 0.0f};
}

void ResetForNewGame() {
    game.playerAlive = 1;
    game.scorePlayer = 0;
    game.scoreRobots = 0;
    PlaceRobots();
    game.playerX = 0.0f;
    game.playerZ = 0.0f;
}
