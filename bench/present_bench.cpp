// present_bench.cpp - what showing one frame in the game window costs at 1x, 2x and 3x:
// a frame whose every pixel changed, one where a sprite-sized patch changed, and one
// where nothing did; by the path the game chooses on this display (/auto) and through
// an SDL renderer whatever draws for it (/renderer: a GL driver, in software under
// Xvfb). Needs a display; bench/window_figures.sh runs it under Xvfb:
//   DISPLAY=:N build/bench/present_bench
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "platform/graphics.h"
#include "platform/sdl_window.h"
#include "platform/window.h"

namespace {

// Opens the window at scale times the picture and lets SDL see the new size.
bool OpenWindow(int scale, PresentPath path) {
    ChoosePresentPath(path);
    if (!CreateMainWindow(false)) return false;
    SDL_SetWindowSize(GameWindow(), ScreenWidth * scale, ScreenHeight * scale);
    for (int i = 0; i < 100; ++i) {
        while (PollWindowEvent() != WindowEvent::None) {
        }
        int w = 0, h = 0;
        SDL_GetWindowSize(GameWindow(), &w, &h);
        if (w == ScreenWidth * scale && h == ScreenHeight * scale) break;
        SDL_Delay(10);
    }
    while (PollWindowEvent() != WindowEvent::None) {
    }
    return InitGraphics() == 0;
}

void CloseWindow() {
    ReleaseGraphics();
    DestroyMainWindow();
    ChoosePresentPath(PresentPath::Automatic);
}

// Every pixel changes: the whole picture alternates between two colours.
void ChangeAll(std::uint32_t frame) {
    std::fill_n(BackBuffer(), ScreenWidth * ScreenHeight, frame % 2 ? 0xFF204060u : 0xFF604020u);
}

// A 32 x 32 patch changes, as when one sprite moves.
void ChangePatch(std::uint32_t frame) {
    std::uint32_t* pixels = BackBuffer();
    for (int y = 200; y < 232; ++y) std::fill_n(pixels + y * ScreenWidth + 300, 32, frame % 2 ? 0xFFFFFFFFu : 0xFF000000u);
}

void ChangeNothing(std::uint32_t) {}

template <void (*Change)(std::uint32_t)>
void Present(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    const bool renderer = state.range(1) != 0;
    if (!OpenWindow(scale, renderer ? PresentPath::Renderer : PresentPath::Automatic)) {
        state.SkipWithError("no window: is DISPLAY set?");
        return;
    }
    state.SetLabel(PresentPathInUse() == PresentPath::Renderer ? "SDL renderer" : "window surface");
    std::uint32_t frame = 0;
    for (auto _ : state) {
        BeginFrame();
        Change(++frame);
        EndFrame();
    }
    CloseWindow();
}

void Scales(benchmark::internal::Benchmark* b) {
    b->ArgNames({"scale", "renderer"});
    for (int renderer : {0, 1}) {
        for (int scale : {1, 2, 3}) b->Args({scale, renderer});
    }
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(Present<ChangeAll>)->Name("PresentWholeFrame")->Apply(Scales);
BENCHMARK(Present<ChangePatch>)->Name("PresentSpritePatch")->Apply(Scales);
BENCHMARK(Present<ChangeNothing>)->Name("PresentUnchanged")->Apply(Scales);

}  // namespace

BENCHMARK_MAIN();
