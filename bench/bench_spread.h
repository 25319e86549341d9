#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

// Adds the smallest and largest repetition to the median Google Benchmark
// reports, so the table can show each figure with its spread. Use as ->Apply(AddSpread).
inline void AddSpread(benchmark::internal::Benchmark* b) {
    b->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
    b->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}
