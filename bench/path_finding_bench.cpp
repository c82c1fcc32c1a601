// path_finding_bench.cpp - one search on the 26 x 28 half-cell grid in its worst cases:
// open floor and no path (the flood fill that settles it), with the monsters' weight
// and the boss fight's; and the longest detour found of a monster search around a
// wall. Run by hand:
//   build/bench/path_finding_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include "content/monster_definitions.h"
#include "content/tile_definitions.h"
#include "world/level.h"
#include "world/path_finding.h"

namespace {

// A level of plain floor with, if asked, the 14 monsters of a crowded level standing
// in rows across its lower half.
void LayFloor(bool crowded) {
    TileDefinitions.assign(2, TileDefinition{});
    TileDefinitions[0].passable = 1;
    TileDefinitions[0].kind = 5;  // no rule of its own
    TileDefinitions[1].kind = 5;  // a wall
    MonsterDefinitions.assign(1, MonsterDefinition{});
    MonsterDefinitions[0].kind = Hunter;
    ClearLevel();
    for (std::int32_t c = 0; c < Columns; ++c) {
        for (std::int32_t r = 0; r < Rows; ++r) Level.tiles[0][c][r] = 0;
    }
    if (!crowded) return;
    for (std::int32_t i = 0; i < 14; ++i) Monsters.emplace_back(0, 1 + 3 * (i % 4), 6 + 2 * (i / 4));
}

// From the top left corner inside the border ring to the far corner of the grid,
// which cannot be entered: without the flood fill, of all such searches on open floor
// the one that expands the most nodes with weight 6 (2460 expansions of 483 half cells).
void BM_FindPathNoPath(benchmark::State& state) {
    LayFloor(state.range(1) != 0);
    AStar_Tile search(static_cast<float>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(search.FindPath({2, 2}, {25, 27}));
}
BENCHMARK(BM_FindPathNoPath)
    ->ArgNames({"weight", "crowded"})
    ->Args({6, 0})
    ->Args({0, 0})
    ->Args({6, 1})
    ->Unit(benchmark::kMicrosecond);

// A wall down column 6 from row 2 to the last row inside the border, so that the way
// round is through row 1: of the searches between even half cells with weight 6, the
// slowest found (it reopens many nodes).
void BM_FindPathAroundWall(benchmark::State& state) {
    LayFloor(false);
    for (std::int32_t r = 2; r < 13; ++r) Level.tiles[1][6][r] = 1;
    AStar_Tile search(6);
    for (auto _ : state) benchmark::DoNotOptimize(search.FindPath({2, 6}, {20, 24}));
}
BENCHMARK(BM_FindPathAroundWall)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
