#include <algorithm>
#include <cmath>

#include "tools/assets/hash_noise.h"
#include "tools/assets/textures.h"

// Two by two flagstones, each 128 pixels (one arena unit) a side. The grout
// between them is split over the picture's edges, so the tiles meet seamlessly.
Image MakeFloorTexture() {
    const int size = 256, stone = 128;
    const uint32_t seed = 11;
    Image image = MakeImage(size, size);
    for (int row = 0; row < size; ++row) {
        for (int x = 0; x < size; ++x) {
            int lx = x % stone, ly = row % stone;
            double edge = std::min(std::min(lx, stone - 1 - lx), std::min(ly, stone - 1 - ly)) + 0.5;
            double grain = PeriodicFbm(x / 32.0, row / 32.0, size / 32, 4, seed);
            if (edge < 2.5) {
                double g = 0.2 + 0.08 * grain;
                SetPixel(image, x, row, g, g * 0.95, g * 0.9);
                continue;
            }
            uint32_t si = x / stone, sj = row / stone;
            double tone = 0.85 + 0.25 * HashUnit(si, sj, seed);
            double warm = 0.04 * (HashUnit(si, sj, seed + 1) - 0.5);
            double speck = HashUnit(x, row, seed + 2) > 0.985 ? 0.8 : 1.0;
            double bevel = std::min(1.0, 0.7 + 0.3 * (edge - 2.5) / 4.0);
            double v = tone * speck * bevel * (0.75 + 0.5 * grain);
            SetPixel(image, x, row, v * (0.58 + warm), v * 0.55, v * (0.5 - warm));
        }
    }
    return image;
}
