#pragma once

#include <cstdint>
#include <vector>

// A picture in 256 palette colours. Row 0 is the top row, as PNG stores it.
struct IndexedImage {
    int width = 0;
    int height = 0;
    uint8_t palette[256][3] = {};  // red, green, blue
    std::vector<uint8_t> indices;  // width * height
};

// The 32 x 32 program icon: the robot's head on a dark background.
IndexedImage MakeIcon();
