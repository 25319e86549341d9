#pragma once

// Turns, walks and side-steps the player from the held keys, then holds him
// inside the arena. First phase of every tick.
void MovePlayer();
