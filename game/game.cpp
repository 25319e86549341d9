#include "game/game.h"

#include <cmath>

GameState game;

// Starts where InitGL leaves GL_LIGHT0's diffuse colour.
float diffuseLevel[4] = {0.4f, 0.4f, 0.4f, 1.0f};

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

float fDist(float a, float b) {
    double da = a;
    double db = b;
    return static_cast<float>(std::sqrt(da * da + db * db));
}

float fMin(float a, float b) { return b > a ? a : b; }

float fMax(float a, float b) { return b > a ? b : a; }

void GameTick() {
    MovePlayer();
    CheckPlayerPickup();
    AdvanceSpinAndTilt();
    UpdateRobot(0);
    UpdateRobot(1);
    PulseFlare();
}
