#pragma once

// The game's own random number, 0 to 32767: the generator of the Windows
// runtime's rand(), never seeded, so every program draws the same sequence.
// The prize places and the capture flicker are its only users.
int GameRand();
// The player's prize test: respawn, and a point while the player is alive.
void CheckPlayerPickup();
// New random place for the prize, then a new choice of hunter.
void RespawnPrize();
// One coordinate on the grid -8.55 .. 8.379 in steps of 0.171.
float RandomArenaCoord();
// The robot with the larger robot-to-prize rectangle hunts (robot 1 on a tie).
void ChooseChaser();
void AdvanceSpinAndTilt();
void PulseFlare();
