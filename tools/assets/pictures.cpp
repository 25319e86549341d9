// The pictures: the textures of the arena and the robot, and the program icon.
#include <algorithm>
#include <cmath>

#include "tools/assets/assets.h"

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
    size_t at = (static_cast<size_t>(row) * image.width + x) * 3;
    image.rgb[at] = ToByte(r);
    image.rgb[at + 1] = ToByte(g);
    image.rgb[at + 2] = ToByte(b);
}

uint32_t Hash3(uint32_t a, uint32_t b, uint32_t seed) {
    uint32_t h = seed * 0x9e3779b9u;
    h ^= a * 0x85ebca6bu;
    h = (h << 13) | (h >> 19);
    h ^= b * 0xc2b2ae35u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

double HashUnit(uint32_t a, uint32_t b, uint32_t seed) {
    return (Hash3(a, b, seed) >> 8) / 16777216.0;
}

static int Wrap(int value, int period) {
    int r = value % period;
    return r < 0 ? r + period : r;
}

double PeriodicNoise(double x, double y, int period, uint32_t seed) {
    double fx = std::floor(x), fy = std::floor(y);
    int x0 = Wrap(static_cast<int>(fx), period), y0 = Wrap(static_cast<int>(fy), period);
    int x1 = Wrap(x0 + 1, period), y1 = Wrap(y0 + 1, period);
    double u = x - fx, v = y - fy;
    u = u * u * (3.0 - 2.0 * u);
    v = v * v * (3.0 - 2.0 * v);
    double a = HashUnit(x0, y0, seed), b = HashUnit(x1, y0, seed);
    double c = HashUnit(x0, y1, seed), d = HashUnit(x1, y1, seed);
    return (a + (b - a) * u) * (1.0 - v) + (c + (d - c) * u) * v;
}

double PeriodicFbm(double x, double y, int period, int octaves, uint32_t seed) {
    double sum = 0.0, weight = 0.5, total = 0.0;
    for (int i = 0; i < octaves; ++i) {
        sum += weight * PeriodicNoise(x, y, period, seed + i);
        total += weight;
        x *= 2.0;
        y *= 2.0;
        period *= 2;
        weight *= 0.5;
    }
    return sum / total;
}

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

// Upright picture (row 0 at the bottom, where the face plate has t = 0): a
// brushed metal plate, two red eyes in the upper half, a slatted mouth below.
Image MakeFaceTexture() {
    const int size = 64;
    const uint32_t seed = 47;
    const double eyeX[2] = {19.5, 44.5}, eyeY = 40.5, eyeRadius = 8.0;
    Image image = MakeImage(size, size);
    for (int row = 0; row < size; ++row) {
        for (int x = 0; x < size; ++x) {
            double brushed = 0.9 + 0.1 * PeriodicNoise(x / 16.0, row / 2.0, 32, seed);
            double edge = std::min(std::min(x, size - 1 - x), std::min(row, size - 1 - row));
            double rim = edge < 2 ? 0.6 : 1.0;
            double r = 0.55 * brushed * rim, g = 0.58 * brushed * rim, b = 0.62 * brushed * rim;
            for (double ex : eyeX) {
                double d = std::sqrt((x + 0.5 - ex) * (x + 0.5 - ex) + (row + 0.5 - eyeY) * (row + 0.5 - eyeY));
                if (d < eyeRadius + 1.5) {
                    r = 0.12;
                    g = 0.1;
                    b = 0.1;
                }
                if (d < eyeRadius) {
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

// The palette is eight ramps of 32 shades from black to the full colour, so
// the art is drawn as (ramp, brightness) and shading needs no colour search.
enum Ramp { kNight, kSteel, kEye, kVisor, kLamp, kMouth, kRim, kSpare };

static const double kRampColours[8][3] = {
    {0.1, 0.14, 0.3}, {0.72, 0.77, 0.85}, {1.0, 0.25, 0.1}, {0.35, 0.9, 1.0},
    {1.0, 0.85, 0.3}, {0.25, 0.25, 0.3}, {0.95, 0.97, 1.0}, {0.5, 0.5, 0.5},
};

static uint8_t Shade(Ramp ramp, double brightness) {
    int level = static_cast<int>(std::lround(std::clamp(brightness, 0.0, 1.0) * 31.0));
    return static_cast<uint8_t>(ramp * 32 + level);
}

static bool Inside(double x, double y, double x0, double y0, double x1, double y1) {
    return x >= x0 && x < x1 && y >= y0 && y < y1;
}

// The art is drawn on a 32-unit square; (x, y) is a point of it, y downwards.
static uint8_t IconPixel(double x, double y) {
    double dx = x - 16.0, dy = y - 17.0;
    uint8_t colour = Shade(kNight, 0.9 - std::sqrt(dx * dx + dy * dy) / 26.0);
    if (Inside(x, y, 15, 2, 17, 7)) colour = Shade(kSteel, 0.6);
    if (std::hypot(x - 16.0, y - 3.5) < 2.2) colour = Shade(kLamp, 1.0 - 0.25 * std::hypot(x - 15.3, y - 2.8));
    if (Inside(x, y, 3, 13, 6, 21) || Inside(x, y, 26, 13, 29, 21)) colour = Shade(kSteel, 0.55);
    if (Inside(x, y, 5, 7, 27, 29)) {
        // Lit from the upper left: brighter towards that corner, a light rim above.
        colour = Shade(kSteel, 0.95 - (x - 5.0) * 0.012 - (y - 7.0) * 0.012);
        if (y < 8.0 || x < 6.0) colour = Shade(kRim, 0.95);
        if (y >= 28.0 || x >= 26.0) colour = Shade(kSteel, 0.45);
    }
    if (Inside(x, y, 7, 12, 25, 19)) colour = Shade(kVisor, 0.55 + 0.05 * (19.0 - y));
    for (double ex : {11.5, 20.5}) {
        double d = std::hypot(x - ex, y - 15.5);
        if (d < 2.6) colour = Shade(kEye, 1.0 - d * 0.18);
    }
    if (Inside(x, y, 9, 22, 23, 26)) colour = Shade(kMouth, (static_cast<int>(y) % 2) ? 0.35 : 0.9);
    return colour;
}

IndexedImage MakeIcon(int size) {
    IndexedImage icon;
    icon.width = size;
    icon.height = size;
    for (int ramp = 0; ramp < 8; ++ramp) {
        for (int level = 0; level < 32; ++level) {
            for (int c = 0; c < 3; ++c) {
                double value = kRampColours[ramp][c] * level / 31.0;
                icon.palette[ramp * 32 + level][c] = static_cast<uint8_t>(std::lround(value * 255.0));
            }
        }
    }
    // Each pixel shows the art at its centre, so the 32 pixel icon draws it one unit a pixel.
    const double unit = 32.0 / size;
    icon.indices.resize(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) icon.indices[y * size + x] = IconPixel((x + 0.5) * unit, (y + 0.5) * unit);
    }
    return icon;
}
