// solve_bench.cpp - the solver's states a second on one core: searches of tower levels
// of the built game, each move played out frame by frame from a saved state, kept
// packed and told apart by its key. Goal: 20,000 states a second. Run by hand:
//   build/bench/solve_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include "core/options.h"
#include "core/paths.h"
#include "platform/clock.h"
#include "shell/start_up.h"
#include "solver.h"

namespace {

bool Started() {
    static const bool started = [] {
        SetProgramDirectory(ZINDLE_GAME_DIR);
        SetClock(0);
        Options.soundSystem = 2;
        return StartUp();
    }();
    return started;
}

// A level with Slinkys to freeze (level01-1), and one with crates, buttons, a hunter
// and a patrol (level03-3).
void BM_SolveStates(benchmark::State& state, const char* map) {
    if (!Started()) {
        state.SkipWithError("the game tree did not start");
        return;
    }
    SolveOptions options;
    options.maxNodes = 100000;
    options.weight = 2;
    options.checkSeeds = 0;
    long states = 0;
    for (auto _ : state) {
        const SolveResult result = SolveLevel(map, options);
        if (!result.error.empty()) {
            state.SkipWithError(result.error.c_str());
            return;
        }
        states += result.generated;
    }
    state.SetItemsProcessed(states);
}
BENCHMARK_CAPTURE(BM_SolveStates, slinkys, "level01-1.map")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SolveStates, crates_hunter_patrol, "level03-3.map")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
