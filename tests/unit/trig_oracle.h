#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// MPFR's side of the trigonometry tests: the correctly rounded value, the
// error of a fast-path value, and a way to spread a long check over every core.

std::uint64_t Bits(double v);
// cos ('c'), sin ('s') or asin ('a') of x correctly rounded to double,
// subnormal results included.
double Oracle(char function, double x);
// hi + lo minus the function's value, from 256-bit arithmetic, rounded to double.
double EstimateError(char function, double x, double hi, double lo);
// Which part of the game's function gives its result for x.
enum TrigPath { kFirstTerm, kFastPath, kFallBack };
TrigPath PathOf(char function, double x);
// The game's function.
double Evaluate(char function, double x);
// A line when the game's function differs from the correctly rounded value:
// compared with the 113-bit path first, MPFR deciding where those two differ.
// Adds 1 to paths[PathOf(function, x)].
void CheckAgainstQuad(char function, double x, std::vector<std::string>* out, std::uint64_t paths[3]);
// Runs check(begin, end, out) on slices of [0, count), one thread per core,
// and gathers the lines they add to their out.
using SliceCheck = std::function<void(std::uint64_t begin, std::uint64_t end, std::vector<std::string>* out)>;
std::vector<std::string> CheckInParallel(std::uint64_t count, const SliceCheck& check);
// The gtest verdict on such lines: none expected; the first 20 printed.
void ExpectNoLines(const std::vector<std::string>& lines);
