#include "game/float_helpers.h"

#include <quadmath.h>

#include <cmath>

float fDist(float a, float b) {
    double da = a;
    double db = b;
    return static_cast<float>(std::sqrt(da * da + db * db));
}

float fMin(float a, float b) { return b > a ? a : b; }

float fMax(float a, float b) { return b > a ? b : a; }

// Evaluated in 113-bit software floating point, the same code on both
// targets, and rounded once to double: the extra 60 bits leave a result that
// rounds the wrong way only within about 2^-110 of a halfway point. The double
// argument converts to __float128 exactly, so the functions see the very value
// the caller computed.
double fCos(double x) { return static_cast<double>(cosq(static_cast<__float128>(x))); }

double fSin(double x) { return static_cast<double>(sinq(static_cast<__float128>(x))); }

double fAsin(double x) { return static_cast<double>(asinq(static_cast<__float128>(x))); }
