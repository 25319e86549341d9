#include "game/game.h"

#include <cmath>


namespace {

const double kStep = 0.076;
// A robot is held within this on each axis.
const double kRobotLimit = 8.1;

}  // namespace

float TargetHeading(float dx, float dz) {
    float n = -dz;
    float d = fDist(dx, n);
    // Standing exactly on the target leaves the angle undefined. 90 is what the
    // n >= 0 branch gives for a target a hair off along +x, so the heading
    // behaves as for the nearest defined case and stays within [0, 360].
    float t = 90.0f;
    if (d > 0) {
        double alpha = fAsin(static_cast<double>(std::fabs(n)) / d);
        double base = n < 0 ? 270.0 : 90.0;
        t = static_cast<float>(180.0 * alpha / kPi + base);
    }
    if (n < 0 && dx > 0) t = 360.0f - t;
    if (n >= 0 && dx < 0) t = 360.0f - t;
    return t;
}

void UpdateRobot(int i) {
    Robot& r = game.robots[i];
    float dxP = game.playerX - r.x;
    float dzP = game.playerZ - r.z;
    float dxQ = game.prizeX - r.x;
    float dzQ = game.prizeZ - r.z;

    if (std::fabs(dxP) < 1.0 && std::fabs(dzP) < 1.0) game.playerAlive = 0;

    double px = static_cast<double>(r.x) - game.prizeX;
    double pz = static_cast<double>(r.z) - game.prizeZ;
    if (std::fabs(px) <= 1.0 && std::fabs(pz) <= 1.0) {
        RespawnPrize();
        if (game.playerAlive) game.scoreRobots = game.scoreRobots + 1;
    }

    // The role is read after a possible respawn; a prize-seeker turns toward
    // the old place but walks toward the new one.
    float dx, dz, tx, tz;
    if (i == game.chaser) {
        dx = dxP;
        dz = dzP;
        tx = game.playerX;
        tz = game.playerZ;
    } else {
        dx = dxQ;
        dz = dzQ;
        tx = game.prizeX;
        tz = game.prizeZ;
    }

    float target = TargetHeading(dx, dz);
    if (r.heading >= target) r.heading = r.heading + (-3.0f);
    else r.heading = r.heading + 3.0f;
    if (r.heading > 360.0f) r.heading = r.heading - 360.0f;
    else if (r.heading < 0.0f) r.heading = r.heading + 360.0f;

    if (tx > r.x) r.x = static_cast<float>(r.x + kStep);
    if (tx < r.x) r.x = static_cast<float>(r.x - kStep);
    if (tz > r.z) r.z = static_cast<float>(r.z + kStep);
    if (tz < r.z) r.z = static_cast<float>(r.z - kStep);

    if (r.x > kRobotLimit) r.x = static_cast<float>(kRobotLimit);
    if (r.z > kRobotLimit) r.z = static_cast<float>(kRobotLimit);
    if (r.x < -kRobotLimit) r.x = static_cast<float>(-kRobotLimit);
    if (r.z < -kRobotLimit) r.z = static_cast<float>(-kRobotLimit);
}
