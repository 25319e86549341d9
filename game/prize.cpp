/*
 * Tests whether the player has reached the prize, moves it, and animates spin, tilt and flare. A
 * respawn draws x, then z, from the shared random sequence and picks the hunter from the new
 * place, so an extra draw shifts later places.
 */
#include "game/game.h"

#include <cmath>


int GameRand() {
    // Unsigned arithmetic wraps modulo 2^32, as the sequence needs.
    game.randState = game.randState * 214013u + 2531011u;
    return static_cast<int>((game.randState >> 16) & 0x7FFFu);
}

void CheckPlayerPickup() {
    double dx = static_cast<double>(game.playerX) - game.prizeX;
    double dz = static_cast<double>(game.playerZ) - game.prizeZ;
    const double halfSize = 0.6f;  // the single 0.6, widened
    if (std::fabs(dx) <= halfSize && std::fabs(dz) <= halfSize) {
        RespawnPrize();
        if (game.playerAlive) game.scorePlayer = game.scorePlayer + 1;
    }
}

void RespawnPrize() {
    game.prizeX = RandomArenaCoord();
    game.prizeZ = RandomArenaCoord();
    ChooseChaser();
}

float RandomArenaCoord() {
    int r = GameRand() % 100;
    // The quotient stays in double: a float quotient moves about half the places.
    double u = static_cast<double>(static_cast<float>(r)) / static_cast<double>(100.0f);
    // r = 50 gives u = 0.5, then 2 * 4.275 - 8.55 = 0, the centre.
    return static_cast<float>(2.0 * (0.95 * (9.0 * u)) - 8.55);
}

void ChooseChaser() {
    const Robot& r0 = game.robots[0];
    const Robot& r1 = game.robots[1];
    // Area, not distance: a robot level with the prize on one axis gets 0 however far away.
    double a0 = std::fabs((static_cast<double>(game.prizeX) - r0.x) *
                          (static_cast<double>(game.prizeZ) - r0.z));
    double a1 = std::fabs((static_cast<double>(game.prizeX) - r1.x) *
                          (static_cast<double>(game.prizeZ) - r1.z));
    game.chaser = a1 >= a0 ? 1 : 0;
}

void AdvanceSpinAndTilt() {
    game.prizeSpin = game.prizeSpin + 2.0f;
    if (game.prizeSpin > 360.0) game.prizeSpin = 0.0f;
    game.robotTilt = game.robotTilt + game.robotTiltRate;
    // The overshoot stays: about 6.3 flips the rate, and the next tick gives 5.6.
    if (game.robotTilt > 6.0 || game.robotTilt < -6.0) game.robotTiltRate = -game.robotTiltRate;
}

void PulseFlare() {
    game.flareSize = static_cast<float>(game.flareSize + 0.1);
    if (game.flareSize > 2.0f) game.flareSize = 0.1f;
}
