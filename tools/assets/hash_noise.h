#pragma once

#include <cstdint>

// A fixed integer hash instead of rand(), so every machine makes the same pictures.
uint32_t Hash3(uint32_t a, uint32_t b, uint32_t seed);
// The hash as a value in [0, 1).
double HashUnit(uint32_t a, uint32_t b, uint32_t seed);

// Smooth value noise in [0, 1) on a lattice that wraps after `period` cells,
// so a texture built from it tiles without a seam. x and y are in cells.
double PeriodicNoise(double x, double y, int period, uint32_t seed);
// Several octaves of PeriodicNoise, each twice as fine and half as strong.
double PeriodicFbm(double x, double y, int period, int octaves, uint32_t seed);
