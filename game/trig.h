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

// The fall-back: the function in 113-bit floating point, rounded once to double.
double QuadCos(double x);
double QuadSin(double x);
double QuadAsin(double x);
