#pragma once

// Asks for a temporary display mode of width x height at the given depth; a
// refusal goes unnoticed, the game then plays on the unchanged desktop.
void SwitchDisplayMode(int width, int height, int bitsPerPixel);
