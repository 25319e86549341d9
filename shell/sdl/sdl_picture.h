#pragma once

// The Linux program's picture: the game draws at the chosen size into a
// picture of its own, which every frame is scaled into the window's drawing area.

// Where the picture stands in an area: as large as fits with its aspect kept,
// centred, the rest black bars; from the area's top left, in pixels.
struct ScaledPlace {
    int x, y, width, height;
};

ScaledPlace ScalePicture(int width, int height, int areaWidth, int areaHeight);
// With the game window's context current: from here the game draws into a
// width x height picture, scaled bilinearly or to the nearest pixel, as the
// textures are. Returns 1, or 0 with SDL_GetError saying why.
int OpenPicture(int width, int height, int bilinear);
// Scales the last picture into the window and shows it (also while no tick
// draws a new one: a paused game whose window is resized or uncovered).
void ShowPicture();
