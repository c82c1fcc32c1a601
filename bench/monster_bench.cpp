// monster_bench.cpp - one play step of a crowded level in which 10 hunters and 4
// stalkers all search for a path in the same step. Run by hand:
//   build/bench/monster_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <vector>

#include "content/monster_definitions.h"
#include "content/tile_definitions.h"
#include "play/hero.h"
#include "world/level.h"

namespace {

enum BenchTile : std::int32_t { Floor, Wall };
enum BenchMonster : std::int32_t { HunterKind, StalkerKind };

// A walled room with two inner walls to go round, the hero at the bottom and the
// monsters spread over the top half.
void BuildLevel() {
    TileDefinitions.assign(2, TileDefinition{});
    TileDefinitions[Floor].passable = 1;
    TileDefinitions[Floor].kind = 5;  // no rule of its own
    TileDefinitions[Wall].kind = 5;
    MonsterDefinitions.assign(2, MonsterDefinition{});
    for (MonsterDefinition& d : MonsterDefinitions) {
        d.awake = 1;
        d.attack = 1;
        d.freezable = 1;
    }
    MonsterDefinitions[HunterKind].kind = Hunter;
    MonsterDefinitions[StalkerKind].kind = Stalker;

    ClearLevel();
    for (std::int32_t c = 0; c < Columns; ++c) {
        for (std::int32_t r = 0; r < Rows; ++r) {
            const bool border = c == 0 || c == Columns - 1 || r == 0 || r == Rows - 1;
            const bool inner = (r == 7 && c >= 2 && c <= 8) || (r == 10 && c >= 5 && c <= 10);
            Level.tiles[0][c][r] = border || inner ? Wall : Floor;
        }
    }
    Level.startColumn = 6;
    Level.startRow = 12;
    for (std::int32_t i = 0; i < 10; ++i) Monsters.emplace_back(HunterKind, 1 + 2 * (i % 5), 2 + 2 * (i / 5));
    for (std::int32_t i = 0; i < 4; ++i) Monsters.emplace_back(StalkerKind, 2 + 3 * i, 6);
    ResetPlayer();
    Level.started = 1;
}

// Puts every monster back where it started, each with a search due: hunters blocked,
// stalkers with the hero's half cell as the next point of their trail. The path
// finders keep their grown node pools, as they do from step to step in play.
void DueForSearch() {
    for (Monster& m : Monsters) {
        m.x = m.prevX = m.homeX;
        m.y = m.prevY = m.homeY;
        m.moving = 0;
        m.stateTimer = 0;
        m.stuck = MonsterDefinitions[static_cast<std::size_t>(m.definition)].kind == Hunter ? 1 : 0;
        m.trail.assign(1, TileLocation{Hero.x / 16, Hero.y / 16});
    }
}

void BM_PlayStepAllSearching(benchmark::State& state) {
    BuildLevel();
    DueForSearch();
    HeroStep();  // grows the node pools once
    for (auto _ : state) {
        state.PauseTiming();
        DueForSearch();
        state.ResumeTiming();
        HeroStep();
    }
    // How many set off along a path they found: all 14 when every search succeeds.
    std::int32_t following = 0;
    for (const Monster& m : Monsters) following += m.moving && m.stuck == 0;
    state.counters["following"] = following;
}
BENCHMARK(BM_PlayStepAllSearching)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
