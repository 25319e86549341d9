/*
 * Turns lattice coordinates and a seed into repeatable values and blends them into smooth noise
 * that tiles. No state is kept between calls, so pixels can be computed in any order.
 */
#include "tools/assets/hash_noise.h"

#include <cmath>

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
    // Keeps the upper 24 bits and divides by 2^24, so the result stays below 1.
    return (Hash3(a, b, seed) >> 8) / 16777216.0;
}

static int Wrap(int value, int period) {
    // % keeps the dividend's sign: with period 8, -1 stays -1 and must become 7.
    int r = value % period;
    return r < 0 ? r + period : r;
}

double PeriodicNoise(double x, double y, int period, uint32_t seed) {
    double fx = std::floor(x), fy = std::floor(y);
    int x0 = Wrap(static_cast<int>(fx), period), y0 = Wrap(static_cast<int>(fy), period);
    int x1 = Wrap(x0 + 1, period), y1 = Wrap(y0 + 1, period);
    double u = x - fx, v = y - fy;
    // Smoothstep has zero slope at 0 and 1, which hides the cell borders.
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
        // The period doubles with the coordinates, so finer octaves wrap at the same place.
        period *= 2;
        weight *= 0.5;
    }
    return sum / total;
}
