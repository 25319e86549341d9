#pragma once

#include <cstdint>
#include <vector>

// An RGB picture. Row 0 is the bottom row, as a BMP stores it and as a texture
// sees it: row r lies at texture coordinate t = r / height.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // width * height * 3, red first
};

Image MakeImage(int width, int height);
// Stores a colour given in [0, 1] per channel, clamped and rounded.
void SetPixel(Image& image, int x, int row, double r, double g, double b);
