#include <cmath>

#include "tools/assets/hash_noise.h"
#include "tools/assets/textures.h"

// A soft round glow with faint rays, white-hot at the centre and black well
// inside the edges: it is added onto the floor, so black adds nothing.
Image MakeFlareTexture() {
    const int size = 256;
    const double pi = 3.14159265358979323846, radius = 120.0;
    Image image = MakeImage(size, size);
    for (int row = 0; row < size; ++row) {
        for (int x = 0; x < size; ++x) {
            double dx = x + 0.5 - size / 2.0, dy = row + 0.5 - size / 2.0;
            double r = std::sqrt(dx * dx + dy * dy) / radius;
            if (r >= 1.0) continue;
            double angle = std::atan2(dy, dx) / (2.0 * pi) + 0.5;
            double rays = 0.85 + 0.3 * PeriodicNoise(angle * 24.0, 0.0, 24, 31);
            double fall = (1.0 - r) * (1.0 - r);
            double glow = fall * rays + 0.6 * std::exp(-r * r * 40.0);
            SetPixel(image, x, row, glow, glow * 0.85, glow * 0.55);
        }
    }
    return image;
}
