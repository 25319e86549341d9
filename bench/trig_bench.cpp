// The game's cosine, sine and arc sine beside the C library's, on the same
// arguments in one run: nanoseconds per call (the time of a pass over the
// arguments divided by their number).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "bench/bench_spread.h"
#include "game/game.h"

namespace {

const int kCount = 4096;

// The arguments of play: pi * angle / 180 for view angles the 6-degree turns
// reach in the first hours, the turn offsets added.
const std::vector<double>& AngleArguments() {
    static const std::vector<double> args = [] {
        std::mt19937 bits(7);
        std::vector<double> v;
        for (int i = 0; i < kCount; ++i) {
            const float angle = 6.0f * static_cast<float>(bits() % 200000) + (i % 2 ? 270.0f : 180.0f);
            v.push_back(3.141592653589793 * angle / 180.0);
        }
        return v;
    }();
    return args;
}

// The robots' quotients |dz| / d: uniform over [0, 1].
const std::vector<double>& AsinArguments() {
    static const std::vector<double> args = [] {
        std::mt19937_64 bits(11);
        std::vector<double> v;
        for (int i = 0; i < kCount; ++i) v.push_back(static_cast<double>(bits() >> 11) * 0x1p-53);
        return v;
    }();
    return args;
}

template <double (*F)(double)>
void Pass(benchmark::State& state, const std::vector<double>& args) {
    for (auto _ : state) {
        double sum = 0;
        for (double x : args) sum += F(x);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(args.size()));
}

double LibCos(double x) { return std::cos(x); }
double LibSin(double x) { return std::sin(x); }
double LibAsin(double x) { return std::asin(x); }

void BM_fCos(benchmark::State& state) { Pass<fCos>(state, AngleArguments()); }
void BM_LibCos(benchmark::State& state) { Pass<LibCos>(state, AngleArguments()); }
void BM_fSin(benchmark::State& state) { Pass<fSin>(state, AngleArguments()); }
void BM_LibSin(benchmark::State& state) { Pass<LibSin>(state, AngleArguments()); }
void BM_fAsin(benchmark::State& state) { Pass<fAsin>(state, AsinArguments()); }
void BM_LibAsin(benchmark::State& state) { Pass<LibAsin>(state, AsinArguments()); }

}  // namespace

BENCHMARK(BM_fCos)->Apply(AddSpread);
BENCHMARK(BM_LibCos)->Apply(AddSpread);
BENCHMARK(BM_fSin)->Apply(AddSpread);
BENCHMARK(BM_LibSin)->Apply(AddSpread);
BENCHMARK(BM_fAsin)->Apply(AddSpread);
BENCHMARK(BM_LibAsin)->Apply(AddSpread);

BENCHMARK_MAIN();
