#include <cmath>

#include "tools/assets/hash_noise.h"
#include "tools/assets/textures.h"

// Eight courses of four bricks, every other course shifted by half a brick;
// 8 and 4 divide the picture evenly, so it tiles both ways without a seam.
// The arena puts t = 0 at the top of a wall, so row 0 is the top of the picture
// as the wall shows it: the lit upper edge of each brick comes first.
Image MakeWallTexture() {
    const int size = 256, courseHeight = 32, brickWidth = 64, mortar = 3;
    const uint32_t seed = 23;
    Image image = MakeImage(size, size);
    for (int row = 0; row < size; ++row) {
        int course = row / courseHeight, ly = row % courseHeight;
        int shift = (course % 2) * (brickWidth / 2);
        for (int x = 0; x < size; ++x) {
            int bx = (x + shift) % size;
            int brick = bx / brickWidth, lx = bx % brickWidth;
            double grain = PeriodicFbm(x / 16.0, row / 16.0, size / 16, 3, seed);
            if (ly >= courseHeight - mortar || lx >= brickWidth - mortar) {
                double m = 0.55 + 0.15 * grain;
                SetPixel(image, x, row, m, m * 0.97, m * 0.9);
                continue;
            }
            double tone = 0.8 + 0.3 * HashUnit(brick, course, seed);
            double shade = 1.0;
            if (ly < 2) shade = 1.2;
            else if (ly >= courseHeight - mortar - 2) shade = 0.75;
            if (lx < 2) shade *= 1.08;
            double v = tone * shade * (0.8 + 0.4 * grain);
            SetPixel(image, x, row, v * 0.62, v * 0.3, v * 0.22);
        }
    }
    return image;
}
