#include "game/float_helpers.h"

#include <cmath>

float fDist(float a, float b) {
    double da = a;
    double db = b;
    return static_cast<float>(std::sqrt(da * da + db * db));
}

float fMin(float a, float b) { return b > a ? a : b; }

float fMax(float a, float b) { return b > a ? b : a; }
