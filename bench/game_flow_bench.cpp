// game_flow_bench.cpp - what a player waits for and what the title costs: the game's
// start with every service and all of its content up to the first title frame, the
// theme playing (goal: under 300 ms with a sound device), and one title frame with
// its scene, presented (goal: below 10 % of a core at one frame per 16 ms;
// core_share is the process's CPU time over the frames' periods). Runs the real SDL
// backends on the built game tree, by default without a display (SDL's own
// renderer) and with SDL's dummy sound device:
//   build/bench/game_flow_bench
// A player starts the game once per process, so the start is timed once, first:
// later starts in the same process find the synthesiser's soundfont and the drivers
// warm. bench/start_up_time.sh times it in fresh processes, in a real window.
// SDL_VIDEODRIVER=x11 or offscreen measures a GL driver's presenting as well, which
// on Mesa's software rasteriser costs far more than the title itself.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>

#include "core/options.h"
#include "core/paths.h"
#include "platform/window.h"
#include "screens/title.h"
#include "shell/game_modes.h"
#include "shell/start_up.h"

namespace {

constexpr double FramePeriodSeconds = 0.016;

// The options a player starts with, in a framed window: the full-screen form only
// changes how the picture is stretched.
void StartGame(benchmark::State& state) {
    Options = OptionsRecord{};
    Options.fullScreen = 0;
    GameMode = ModeStart;
    if (!CreateMainWindow(false) || !StartUp()) state.SkipWithError("the game did not start");
}

void StopGame() {
    ReleaseScreenImages();
    ShutDown();
    DestroyMainWindow();
}

void StartUpToTitle(benchmark::State& state) {
    for (auto _ : state) {
        StartGame(state);
        ModeStep();
        state.PauseTiming();
        StopGame();
        state.ResumeTiming();
    }
}
BENCHMARK(StartUpToTitle)->Unit(benchmark::kMillisecond)->Iterations(1);

void TitleFrame(benchmark::State& state) {
    StartGame(state);
    ModeStep();
    const std::clock_t cpuStart = std::clock();
    for (auto _ : state) benchmark::DoNotOptimize(TitleScreen());
    const double cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    state.counters["core_share"] = cpuSeconds / (static_cast<double>(state.iterations()) * FramePeriodSeconds);
    StopGame();
}
BENCHMARK(TitleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    SetProgramDirectory(ZINDLE_GAME_DIR);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
