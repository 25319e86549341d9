/*
 * Allocates black pictures and stores colours in them, three bytes per pixel with the rows packed
 * end to end.
 */
#include "tools/assets/image.h"

#include <cmath>

Image MakeImage(int width, int height) {
    Image image;
    image.width = width;
    image.height = height;
    image.rgb.assign(static_cast<size_t>(width) * height * 3, 0);
    return image;
}

static uint8_t ToByte(double value) {
    if (value <= 0.0) return 0;
    if (value >= 1.0) return 255;
    return static_cast<uint8_t>(std::lround(value * 255.0));
}

void SetPixel(Image& image, int x, int row, double r, double g, double b) {
    // x must be below the width: x == width would address the first pixel of the next row.
    size_t at = (static_cast<size_t>(row) * image.width + x) * 3;
    image.rgb[at] = ToByte(r);
    image.rgb[at + 1] = ToByte(g);
    image.rgb[at + 2] = ToByte(b);
}
