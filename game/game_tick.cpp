/*
 * Runs one step's phases in order; robot 1 sees what robot 0 changed.
 */
#include "game/game_tick.h"

#include "game/player_motion.h"
#include "game/prize.h"
#include "game/robots.h"

void GameTick() {
    MovePlayer();
    CheckPlayerPickup();
    AdvanceSpinAndTilt();
    UpdateRobot(0);
    UpdateRobot(1);
    PulseFlare();
}
