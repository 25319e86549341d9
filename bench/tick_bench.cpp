// Tick: nanoseconds per GameTick while playing and after a capture.
#include <benchmark/benchmark.h>

#include "bench/bench_spread.h"
#include "game/game.h"

namespace {

void StartRun() {
    game = GameState{};
    PlaceRobots();
}

// The player walks in a circle (up and right held); a capture starts the run
// again, so every timed tick is one of live play.
void BM_GameTickPlaying(benchmark::State& state) {
    StartRun();
    game.keyUp = 1;
    game.keyRight = 1;
    const GameState start = game;
    for (auto _ : state) {
        GameTick();
        if (!game.playerAlive) game = start;
        benchmark::DoNotOptimize(game);
    }
}

// After a capture the robots and the prize go on moving; only the scores stand.
void BM_GameTickCaptured(benchmark::State& state) {
    StartRun();
    game.playerAlive = 0;
    for (auto _ : state) {
        GameTick();
        benchmark::DoNotOptimize(game);
    }
}

}  // namespace

BENCHMARK(BM_GameTickPlaying)->Apply(AddSpread);
BENCHMARK(BM_GameTickCaptured)->Apply(AddSpread);

BENCHMARK_MAIN();
