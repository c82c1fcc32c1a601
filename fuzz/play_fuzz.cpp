// play_fuzz.cpp - libFuzzer target for play itself: a fuzzed map, built with the real
// game's tiles and monsters, played for a few hundred frames with fuzzed input on the
// headless backends, as the tower, the boss level or the boss level's retry.
//
// An input is: one byte choosing the level's name, two bytes (little-endian) giving
// the number n of input bytes, n bytes of input (one per frame: bit 0 up, 1 down,
// 2 left, 3 right, 4 shoot, 5 the restart key, 6 Q), then the map.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/monster_definitions.h"
#include "core/options.h"
#include "core/paths.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "play/hero.h"
#include "play/play_frame.h"
#include "shell/game_modes.h"
#include "shell/start_up.h"
#include "world/level.h"
#include "world/level_construction.h"

namespace {

namespace fs = std::filesystem;

constexpr int Frames = 400;
constexpr const char* LevelNames[] = {"level04-2.map", "level11-1.map", "BossBackup.map"};

std::string maps;  // where each input's map is written
int startTextures = 0;

void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "play_fuzz: %s\n", what);
    std::abort();
}

void Hold(int key, bool held) {
    if ((KeyState[key] != 0) != held) KeyboardEvent(key, held);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    maps = (fs::temp_directory_path() / ("zindle_play_fuzz_" + std::to_string(getpid()))).string() + "/";
    fs::create_directories(maps);
    SetProgramDirectory(ZINDLE_GAME_DIR);
    Options.soundSystem = 1;
    SetClock(1000);
    if (!StartUp()) {
        std::fprintf(stderr, "play_fuzz: the game tree in %s did not start\n", ZINDLE_GAME_DIR);
        std::exit(1);
    }
    startTextures = LiveTextureCount();
    // What start-up loaded is released before the leak check at exit.
    std::atexit(ShutDown);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const std::string name = LevelNames[data[0] % 3];
    const std::size_t inputs = std::min<std::size_t>(data[1] | data[2] << 8, size - 3);
    const std::uint8_t* input = data + 3;
    const std::string path = maps + name;
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(input + inputs), static_cast<std::streamsize>(size - 3 - inputs));
    }

    ClearHeadlessRecords();
    ResetKeyboard();
    LevelPath = path;
    BossLevel = name != LevelNames[0];
    BossReached = name == LevelNames[2];
    BossPhase = 0;
    if (!LoadMap(path)) return 0;
    ResetPlayer();
    ResetPlayFrame();
    std::int32_t result = PlayGoesOn;
    for (int frame = 0; frame < Frames && result == PlayGoesOn; ++frame) {
        const std::uint8_t bits = static_cast<std::size_t>(frame) < inputs ? input[frame] : 0;
        Hold(Options.keyUp, bits & 1);
        Hold(Options.keyDown, bits & 2);
        Hold(Options.keyLeft, bits & 4);
        Hold(Options.keyRight, bits & 8);
        Hold(Options.keyShoot, bits & 16);
        Hold(Options.keyDie, bits & 32);
        Hold(16, bits & 64);  // Q
        // The fade-in is a second on the clock; it passes in a few frames.
        AdvanceClock(Play.state == PlayPlaying ? 16 : 200);
        result = PlayFrame(false);
        for (const Monster& m : Monsters) {
            Require(m.definition >= 0 && static_cast<std::size_t>(m.definition) < MonsterDefinitions.size(),
                    "a monster without a definition");
        }
    }
    Require(LiveTextureCount() == startTextures, "play loaded or released pictures of its own");
    return 0;
}
