/*
 * Draws the icon by testing the centre of a pixel against simple shapes. IconPixel goes from back
 * to front, and the last shape covering the pixel decides its colour. Shade and MakeIcon share the
 * layout ramp * 32 + level, one for indices and the other for the palette, so they must change
 * together.
 */
#include "tools/assets/icon_art.h"

#include <algorithm>
#include <cmath>

// The palette is eight ramps of 32 shades from black to the full colour, so
// the art is drawn as (ramp, brightness) and shading needs no colour search.
enum Ramp { kNight, kSteel, kEye, kVisor, kLamp, kMouth, kRim, kSpare };

// Rows follow the order of Ramp, whose values index this table.
static const double kRampColours[8][3] = {
    {0.1, 0.14, 0.3}, {0.72, 0.77, 0.85}, {1.0, 0.25, 0.1}, {0.35, 0.9, 1.0},
    {1.0, 0.85, 0.3}, {0.25, 0.25, 0.3}, {0.95, 0.97, 1.0}, {0.5, 0.5, 0.5},
};

static uint8_t Shade(Ramp ramp, double brightness) {
    // For kSteel at 0.6, 18.6 rounds to level 19, which gives index 32 + 19 = 51.
    int level = static_cast<int>(std::lround(std::clamp(brightness, 0.0, 1.0) * 31.0));
    return static_cast<uint8_t>(ramp * 32 + level);
}

static bool Inside(double x, double y, double x0, double y0, double x1, double y1) {
    // Half-open, so rectangles sharing an edge do not both claim a pixel.
    return x >= x0 && x < x1 && y >= y0 && y < y1;
}

static uint8_t IconPixel(int px, int py) {
    double x = px + 0.5, y = py + 0.5;
    double dx = x - 16.0, dy = y - 17.0;
    uint8_t colour = Shade(kNight, 0.9 - std::sqrt(dx * dx + dy * dy) / 26.0);
    if (Inside(x, y, 15, 2, 17, 7)) colour = Shade(kSteel, 0.6);
    if (std::hypot(x - 16.0, y - 3.5) < 2.2) colour = Shade(kLamp, 1.0 - 0.25 * std::hypot(x - 15.3, y - 2.8));
    // Drawn before the head, which then covers the inner column of either piece.
    if (Inside(x, y, 3, 13, 6, 21) || Inside(x, y, 26, 13, 29, 21)) colour = Shade(kSteel, 0.55);
    if (Inside(x, y, 5, 7, 27, 29)) {
        // Lit from the upper left: brighter towards that corner, a light rim above.
        colour = Shade(kSteel, 0.95 - (x - 5.0) * 0.012 - (y - 7.0) * 0.012);
        if (y < 8.0 || x < 6.0) colour = Shade(kRim, 0.95);
        // Comes after the light rim, so the dark edge wins in the corners they share.
        if (y >= 28.0 || x >= 26.0) colour = Shade(kSteel, 0.45);
    }
    if (Inside(x, y, 7, 12, 25, 19)) colour = Shade(kVisor, 0.55 + 0.05 * (19.0 - y));
    for (double ex : {11.5, 20.5}) {
        double d = std::hypot(x - ex, y - 15.5);
        if (d < 2.6) colour = Shade(kEye, 1.0 - d * 0.18);
    }
    // Odd pixel rows are dark and even ones light, giving stripes one pixel high.
    if (Inside(x, y, 9, 22, 23, 26)) colour = Shade(kMouth, (py % 2) ? 0.35 : 0.9);
    return colour;
}

IndexedImage MakeIcon() {
    IndexedImage icon;
    icon.width = 32;
    icon.height = 32;
    for (int ramp = 0; ramp < 8; ++ramp) {
        for (int level = 0; level < 32; ++level) {
            for (int c = 0; c < 3; ++c) {
                double value = kRampColours[ramp][c] * level / 31.0;
                icon.palette[ramp * 32 + level][c] = static_cast<uint8_t>(std::lround(value * 255.0));
            }
        }
    }
    icon.indices.resize(32 * 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) icon.indices[y * 32 + x] = IconPixel(x, y);
    }
    return icon;
}
