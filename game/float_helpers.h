#pragma once

// Root of a*a + b*b: squares and sum in double, the root rounded to float.
float fDist(float a, float b);
// a when b > a, else b (the second on a tie).
float fMin(float a, float b);
// b when b > a, else a (the first on a tie).
float fMax(float a, float b);

// Cosine, sine and arc sine of a double, correctly rounded to double. The game
// takes these instead of the platform's math library, whose results differ
// between the two programs (near zero in the last digits), so that both play
// the same bits.
double fCos(double x);
double fSin(double x);
double fAsin(double x);
