/*
 * Paints the picture pixel by pixel in layers: brushed plate with a darker rim, then the eyes,
 * then the mouth. A later layer replaces the colour of an earlier one, so the order of the tests
 * matters.
 */
#include <algorithm>
#include <cmath>

#include "tools/assets/hash_noise.h"
#include "tools/assets/textures.h"

// Upright picture (row 0 at the bottom, where the face plate has t = 0): a
// brushed metal plate, two red eyes in the upper half, a slatted mouth below.
Image MakeFaceTexture() {
    const int size = 64;
    const uint32_t seed = 47;
    const double eyeX[2] = {19.5, 44.5}, eyeY = 40.5, eyeRadius = 8.0;
    Image image = MakeImage(size, size);
    for (int row = 0; row < size; ++row) {
        for (int x = 0; x < size; ++x) {
            // Noise cells are 16 pixels wide but 2 high, which draws the streaks out sideways.
            double brushed = 0.9 + 0.1 * PeriodicNoise(x / 16.0, row / 2.0, 32, seed);
            // The outermost pixels have edge 0, so the rim is two pixels wide.
            double edge = std::min(std::min(x, size - 1 - x), std::min(row, size - 1 - row));
            double rim = edge < 2 ? 0.6 : 1.0;
            double r = 0.55 * brushed * rim, g = 0.58 * brushed * rim, b = 0.62 * brushed * rim;
            for (double ex : eyeX) {
                double d = std::sqrt((x + 0.5 - ex) * (x + 0.5 - ex) + (row + 0.5 - eyeY) * (row + 0.5 - eyeY));
                // Dark socket, 1.5 pixels wider than the eye painted over it next.
                if (d < eyeRadius + 1.5) {
                    r = 0.12;
                    g = 0.1;
                    b = 0.1;
                }
                if (d < eyeRadius) {
                    // hot is 1 at the centre and 0 at the border; the higher powers keep the outer
                    // part red.
                    double hot = 1.0 - d / eyeRadius;
                    r = 0.75 + 0.25 * hot;
                    g = 0.08 + 0.8 * hot * hot;
                    b = 0.05 + 0.5 * hot * hot * hot;
                }
            }
            bool mouth = x >= 14 && x < 50 && row >= 10 && row < 24;
            if (mouth) {
                bool slat = (row - 10) % 4 < 2;
                double m = slat ? 0.2 : 0.05;
                r = m;
                g = m;
                b = m * 1.1;
            }
            SetPixel(image, x, row, r, g, b);
        }
    }
    return image;
}
