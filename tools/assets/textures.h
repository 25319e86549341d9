#pragma once

#include "tools/assets/image.h"

// 256 x 256 stone flags, tiled 9 x 9 times on the floor and the ceiling.
Image MakeFloorTexture();
// 256 x 256 bricks, tiled 9 times along each wall and twice up it.
Image MakeWallTexture();
// 256 x 256 warm glow, black at its edges, drawn additively under the prize.
Image MakeFlareTexture();
// 64 x 64 face plate of the robot: two glowing eyes and a mouth grille.
Image MakeFaceTexture();
