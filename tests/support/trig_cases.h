#pragma once

#include <string>
#include <vector>

// The hard cases of the game's cosine, sine and arc sine, shared by the MPFR
// oracle test on Linux and the table program both builds print.
struct TrigCase {
    char function;  // 'c' cosine, 's' sine, 'a' arc sine
    double x;
};

// The argument pi * angle / 180 in double, as the player's motion forms it.
double DegreesArgument(float angle);
// fCos, fSin or fAsin, by the case's letter.
double TrigEvaluate(char function, double x);
// Every multiple of 90 degrees the view can reach, other view angles, floats
// around 2^24..2^26, the smallest arguments, and robot-heading quotients.
std::vector<TrigCase> TrigHardCases();
// "c <argument bits> <result bits> <the result as a float, %.9g>", in hex.
std::string TrigCaseLine(const TrigCase& c);
