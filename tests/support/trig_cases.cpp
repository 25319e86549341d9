#include "tests/support/trig_cases.h"

#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "game/game.h"

namespace {

std::uint64_t Bits(double v) {
    std::uint64_t b = 0;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

void AddAngle(std::vector<TrigCase>* cases, float angle) {
    const double x = DegreesArgument(angle);
    cases->push_back({'c', x});
    cases->push_back({'s', x});
}

}  // namespace

double DegreesArgument(float angle) { return 3.141592653589793 * angle / 180.0; }

double TrigEvaluate(char function, double x) {
    switch (function) {
        case 'c': return fCos(x);
        case 's': return fSin(x);
        default: return fAsin(x);
    }
}

std::vector<TrigCase> TrigHardCases() {
    std::vector<TrigCase> cases;
    // Where the cosine or sine is near zero: every axis the view can face,
    // in the 6-degree steps of up to 2,000,000 turns either way.
    for (int k = -133333; k <= 133333; ++k) AddAngle(&cases, 90.0f * static_cast<float>(k));
    for (int a = -3600; a <= 3600; a += 6) {
        if (a % 90 != 0) AddAngle(&cases, static_cast<float>(a));
    }
    // Past 2^24 the float spacing grows to 2, 4 and 8: angles the view can
    // only reach by rounding.
    for (float base : {16777216.0f, 33554432.0f, 67108864.0f}) {
        for (float sign : {1.0f, -1.0f}) {
            float up = base;
            float down = base;
            for (int i = 0; i < 64; ++i) {
                AddAngle(&cases, sign * up);
                AddAngle(&cases, sign * down);
                up = std::nextafter(up, FLT_MAX);
                down = std::nextafter(down, 0.0f);
            }
        }
    }
    // The smallest arguments, where the sine and arc sine are the argument.
    const double tiny[] = {0.0,
                           std::ldexp(1.0, -1074),
                           std::ldexp(1.0, -1073),
                           DBL_MIN - std::ldexp(1.0, -1074),
                           DBL_MIN,
                           std::ldexp(1.0, -600),
                           std::ldexp(1.0, -54),
                           std::ldexp(1.0, -27),
                           std::ldexp(1.0, -26),
                           1e-8,
                           DegreesArgument(std::ldexp(1.0f, -149)),
                           DegreesArgument(FLT_MIN),
                           DegreesArgument(6.0f)};
    for (double t : tiny) {
        for (double x : {t, -t}) {
            for (char f : {'c', 's', 'a'}) cases.push_back({f, x});
        }
    }
    // The arc sine near 1, at powers of two and at sqrt(1/2).
    for (int k = 1; k <= 64; ++k) cases.push_back({'a', 1.0 - k * std::ldexp(1.0, -53)});
    for (int k = 0; k <= 60; ++k) cases.push_back({'a', std::ldexp(1.0, -k)});
    cases.push_back({'a', std::sqrt(0.5)});
    cases.push_back({'a', static_cast<double>(std::sqrt(0.5f))});
    // The robots' headings: |dz| / fDist(dx, dz) over the arena's grid.
    for (int i = 0; i < 100; ++i) {
        for (int j = 1; j <= 100; ++j) {
            const float dx = -8.55f + 0.171f * static_cast<float>(i);
            const float n = 0.171f * static_cast<float>(j);
            cases.push_back({'a', static_cast<double>(n) / fDist(dx, n)});
        }
    }
    return cases;
}

std::string TrigCaseLine(const TrigCase& c) {
    const double y = TrigEvaluate(c.function, c.x);
    char line[96];
    std::snprintf(line, sizeof line, "%c %016" PRIx64 " %016" PRIx64 " %.9g", c.function, Bits(c.x), Bits(y),
                  static_cast<float>(y));
    return line;
}
