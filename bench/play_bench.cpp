// play_bench.cpp - headless play frames of an ordinary level, drawing included: the
// game's own pictures, a hunter searching, patrols walking, a spitter spitting and
// the hero walking to and fro. Goal: 10,000 frames a second. Run by hand:
//   build/bench/play_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include "content/monster_definitions.h"
#include "content/tile_definitions.h"
#include "core/options.h"
#include "core/paths.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "play/hero.h"
#include "play/play_frame.h"
#include "shell/start_up.h"
#include "world/level.h"

namespace {

void AddMonster(std::int32_t id, std::int32_t column, std::int32_t row, std::int32_t dir, std::int32_t axis) {
    const std::int32_t index = FindMonsterIndex(id);
    if (index < 0) return;
    Monster m(index, column, row);
    m.dir = m.homeDir = dir;
    if (MonsterDefinitions[static_cast<std::size_t>(index)].kind == Patrol) {
        m.patrolAxis = axis;
        m.moving = 1;
        m.dir = axis == 0 ? Right : Down;
    }
    Monsters.push_back(m);
}

// A walled room of stone floor with a wall across it, five monsters and the hero.
void BuildLevel() {
    ClearLevel();
    const std::int32_t floor = FindTileIndex(1001), wall = FindTileIndex(1010);
    for (std::int32_t c = 0; c < Columns; ++c) {
        for (std::int32_t r = 0; r < Rows; ++r) {
            const bool border = c == 0 || c == Columns - 1 || r == 0 || r == Rows - 1;
            const bool inner = r == 6 && c >= 3 && c <= 9;
            Level.tiles[0][c][r] = border || inner ? wall : floor;
        }
    }
    AddMonster(2004, 6, 2, Down, 0);   // a hunter
    AddMonster(2005, 2, 4, Right, 0);  // patrols
    AddMonster(2005, 10, 8, Down, 1);
    AddMonster(2001, 9, 11, Down, 0);  // Slinky
    AddMonster(2002, 1, 10, Right, 0); // Grimm, who spits along his row
    Level.startColumn = 3;
    Level.startRow = 10;
    ResetPlayer();
    Level.started = 1;
    Level.phase = ChestOpen;
    ResetPlayFrame();
    Play.state = PlayPlaying;
}

void BM_PlayFrame(benchmark::State& state) {
    SetProgramDirectory(ZINDLE_GAME_DIR);
    Options.soundSystem = 2;
    if (!StartUp()) {
        state.SkipWithError("the game tree did not start");
        return;
    }
    BuildLevel();
    std::int64_t frames = 0;
    for (auto _ : state) {
        // The hero walks right and left across his half of the room.
        const bool right = (frames / 120) % 2 == 0;
        if (frames % 120 == 0) {
            KeyboardEvent(205, right);
            KeyboardEvent(203, !right);
        }
        AdvanceClock(16);
        if (PlayFrame(false) != PlayGoesOn || Level.heroDying) BuildLevel();
        ++frames;
    }
    state.SetItemsProcessed(frames);
    ShutDown();
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
