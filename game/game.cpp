#include "game/game.h"

#ifndef __EMSCRIPTEN__
#include <quadmath.h>
#endif

#include <cmath>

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
#ifdef __EMSCRIPTEN__
// WebAssembly's long double is that same 113-bit format, with the C library's functions.
double fCos(double x) { return static_cast<double>(cosl(static_cast<long double>(x))); }

double fSin(double x) { return static_cast<double>(sinl(static_cast<long double>(x))); }

double fAsin(double x) { return static_cast<double>(asinl(static_cast<long double>(x))); }
#else
double fCos(double x) { return static_cast<double>(cosq(static_cast<__float128>(x))); }

double fSin(double x) { return static_cast<double>(sinq(static_cast<__float128>(x))); }

double fAsin(double x) { return static_cast<double>(asinq(static_cast<__float128>(x))); }
#endif

void GameTick() {
    MovePlayer();
    CheckPlayerPickup();
    AdvanceSpinAndTilt();
    UpdateRobot(0);
    UpdateRobot(1);
    PulseFlare();
}
