#pragma once

// The two paths behind fCos, fSin and fAsin (game.h), open to the tests.

// A value v of the fast path: v.hi + v.lo lies within v.err of the true
// function value.
struct TrigEstimate {
    double hi;
    double lo;
    double err;
};

// The fast path's value, or false where it does not apply: for cosine and
// sine 2^-27 <= |x| < 2^20, for arc sine 2^-27 <= |x| <= 1.
bool CosEstimate(double x, TrigEstimate* v);
bool SinEstimate(double x, TrigEstimate* v);
bool AsinEstimate(double x, TrigEstimate* v);

// The double that every value within v.err of v.hi + v.lo rounds to, or
// false when they do not all round alike.
bool RoundEstimate(const TrigEstimate& v, double* rounded);

// sin(j/256) and cos(j/256) for j = 0 to 201, each as the double nearest it
// and the double nearest the rest: within 2^-107 of the value, relative.
struct TrigSinCos {
    double sinHi, sinLo, cosHi, cosLo;
};
extern const TrigSinCos kTrigSinCos[202];

// asin near x_i = i/128 for i = 0 to 91: asin(x_i) as two doubles (within
// 2^-107), its slope 1/sqrt(1 - x_i^2) as a double of 26 bits and the double
// nearest the rest (within 2^-80), the Taylor coefficients T2 to T10 of
// asin(x_i + h), and a bound, not below sum |T_k| 2^-8(k-2), on the sum they
// make for |h| <= 2^-8.
struct TrigAsinPoint {
    double asinHi, asinLo, slopeHi, slopeLo, bound;
    double taylor[9];
};
extern const TrigAsinPoint kTrigAsin[92];

// The fall-back: the function in 113-bit floating point, rounded once to double.
double QuadCos(double x);
double QuadSin(double x);
double QuadAsin(double x);
