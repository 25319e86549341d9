#include "game/game.h"

#include <quadmath.h>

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

// Evaluated in 113-bit software floating point, the same code on both
// targets, and rounded once to double: the extra 60 bits leave a result that
// rounds the wrong way only within about 2^-110 of a halfway point. The double
// argument converts to __float128 exactly, so the functions see the very value
// the caller computed.
double fCos(double x) { return static_cast<double>(cosq(static_cast<__float128>(x))); }

double fSin(double x) { return static_cast<double>(sinq(static_cast<__float128>(x))); }

double fAsin(double x) { return static_cast<double>(asinq(static_cast<__float128>(x))); }

void GameTick() {
    MovePlayer();
    CheckPlayerPickup();
    AdvanceSpinAndTilt();
    UpdateRobot(0);
    UpdateRobot(1);
    PulseFlare();
}
