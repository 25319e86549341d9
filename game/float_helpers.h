#pragma once

// Root of a*a + b*b: squares and sum in double, the root rounded to float.
float fDist(float a, float b);
// a when b > a, else b (the second on a tie).
float fMin(float a, float b);
// b when b > a, else a (the first on a tie).
float fMax(float a, float b);
