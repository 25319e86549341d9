#include "game/game.h"

#include <cmath>

namespace {

const double kStep = 0.25;
// The player is held within this on each axis.
const double kPlayerLimit = 8.55;
const float kWrapAngle = 16777216.0f;

// Each trigonometric result is rounded to float before it is scaled.
float DirX(float angle) {
    float c = static_cast<float>(fCos(kPi * angle / 180.0));
    return static_cast<float>(kStep * c);
}

float DirZ(float angle) {
    float s = static_cast<float>(fSin(kPi * angle / 180.0));
    return static_cast<float>(kStep * s);
}

void SideStepLeft() {
    game.moveAngle = game.viewAngle + 180.0f;
    game.playerX = game.playerX + DirX(game.moveAngle);
    game.playerZ = game.playerZ + DirZ(game.moveAngle);
}

void SideStepRight() {
    game.moveAngle = game.viewAngle + 180.0f;
    game.playerX = game.playerX - DirX(game.moveAngle);
    game.playerZ = game.playerZ - DirZ(game.moveAngle);
}

// A turn recomputes the forward step from the new view angle. From 2^24 on
// a float holds no fraction of a degree and soon not every turn, so the
// angle is first brought back into one turn, exactly; below, it only grows.
void Turn(float increment) {
    game.viewAngle = game.viewAngle + increment;
    if (game.viewAngle >= kWrapAngle) game.viewAngle = std::fmod(game.viewAngle, 360.0f);
    game.moveAngle = game.viewAngle + 270.0f;
    game.stepX = DirX(game.moveAngle);
    game.stepZ = DirZ(game.moveAngle);
}

}  // namespace

void MovePlayer() {
    if (game.keyLeft) {
        if (game.keyCtrl) SideStepLeft();
        else Turn(354.0f);
    }
    if (game.keyRight) {
        if (game.keyCtrl) SideStepRight();
        else Turn(6.0f);
    }
    if (game.keyUp) {
        game.playerX = game.playerX + game.stepX;
        game.playerZ = game.playerZ + game.stepZ;
    }
    if (game.keyDown) {
        game.playerX = game.playerX - game.stepX;
        game.playerZ = game.playerZ - game.stepZ;
    }
    if (game.keyZ) SideStepLeft();
    if (game.keyX) SideStepRight();

    if (game.playerX > kPlayerLimit) game.playerX = static_cast<float>(kPlayerLimit);
    if (game.playerX < -kPlayerLimit) game.playerX = static_cast<float>(-kPlayerLimit);
    if (game.playerZ > kPlayerLimit) game.playerZ = static_cast<float>(kPlayerLimit);
    if (game.playerZ < -kPlayerLimit) game.playerZ = static_cast<float>(-kPlayerLimit);
}
