#pragma once

// Advances the whole game by one step: player, pickup, animation, robots, flare.
void GameTick();
