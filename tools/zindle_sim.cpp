// zindle_sim.cpp - runs a level headless with the game's own code: real play frames
// (the fade-in included) on the virtual clock, driven by an input script or a
// recording, and prints one JSON summary of how it ended.
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/demo_playback.h"
#include "content/level_catalogue.h"
#include "content/monster_definitions.h"
#include "core/random.h"
#include "image_file.h"
#include "input_script.h"
#include "level_start.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "play/hero.h"
#include "play/play_frame.h"
#include "rec_file.h"
#include "shell/game_modes.h"
#include "shell/start_up.h"
#include "ui/hud.h"
#include "ui/text.h"
#include "world/level.h"
#include "world/level_construction.h"

namespace {

// Runs one level without a player at the keyboard and prints a JSON summary of the outcome,
// optionally with a picture, a recording and a hash per frame. The command line is checked first,
// then the game is started, the level loaded and PlayFrame called in a loop until play ends, the
// frame limit is reached or the script runs out. Scripted input enters as keyboard events, while a
// recording is replayed by the game itself. The state lives in the game's globals, so set-up, loop
// and summary depend on their order, and ShutDown comes after everything that reads them.
struct Flag {
    const char* name;
    const char* help;
};

// Every flag, documented once; --help prints this table.
constexpr Flag Flags[] = {
    {"--data DIR", "the game tree to run (required): tiles/, monsters/, maps/, gfx/ ..."},
    {"--map NAME.map", "the level in DIR/maps/ (required unless --rec names it); a name with 11-1 plays "
                       "as the boss level, BossBackup.map as its retry once the fight was reached"},
    {"--seed N", "seed of the random generator (default 0)"},
    {"--seeds N", "play the run N times, under the seed and N - 1 more spread over the generator's range "
                  "(seed + i x 2654435761), as many attempts of one game; prints each run's result, frames, "
                  "hash and message boxes, and the count of each result"},
    {"--input SCRIPT", "held inputs per play step: U D L R (a direction), S (shoot), . (nothing), "
                       "each with an optional count of steps attached (\"R8\"); a bare number repeats the "
                       "token before it that many more times, e.g. \"R8 S . 20 U4\""},
    {"--rec FILE.rec", "replay a recording instead (its map and seed)"},
    {"--frames N", "stop after N play frames (default 20000); the script's end also stops the run"},
    {"--png OUT.png", "write the last picture of the screen"},
    {"--write-rec OUT.rec", "write the inputs the hero took as a recording"},
    {"--trace", "print one line per frame with a hash of the game state"},
};

void PrintHelp() {
    std::printf("zindle-sim: runs a level headless and prints a JSON summary\n");
    for (const Flag& f : Flags) std::printf("  %-20s %s\n", f.name, f.help);
}

// Folds the value in byte by byte, lowest first, so the result does not depend on the machine's
// byte order. Each step multiplies after the xor, which makes the order of the values count:
// mixing 1 then 2 differs from 2 then 1.
std::uint64_t Mix(std::uint64_t hash, std::int64_t value) {
    for (int i = 0; i < 8; ++i) {
        hash ^= static_cast<std::uint64_t>(value >> (8 * i)) & 0xFF;
        hash *= 1099511628211ull;
    }
    return hash;
}

// A hash of everything that decides how play goes on, the generator included.
std::uint64_t StateHash() {
    std::uint64_t h = 1469598103934665603ull;
    // The list and its order are part of the hash. Adding, dropping or moving a value changes the
    // results, so hashes can be compared only between builds that mix the same values.
    for (std::int64_t v : {Hero.x, Hero.y, Hero.dir, static_cast<std::int32_t>(Hero.moving), Hero.shots,
                           Hero.animCounter, Hero.shot.x, Hero.shot.y, Hero.shot.state, Level.phase,
                           Level.heartsTaken, Level.buttonsPressed, static_cast<std::int32_t>(Level.heroDying),
                           LevelFrame}) {
        h = Mix(h, v);
    }
    // With the generator mixed in, two runs that look alike but have drawn different random
    // numbers already differ here.
    h = Mix(h, RandomState());
    for (const Monster& m : Monsters) {
        for (std::int64_t v : {m.x, m.y, m.dir, m.state, m.stateTimer, m.shot.x, m.shot.y, m.shot.state}) h = Mix(h, v);
    }
    // The inner call takes x first and the outer one y, so a block at (1, 2) does not hash like
    // one at (2, 1).
    for (const PushableObject& b : Level.blocks) h = Mix(Mix(h, b.x), b.y);
    for (const auto& layer : Level.tiles) {
        for (const auto& column : layer) {
            for (std::int32_t cell : column) h = Mix(h, cell);
        }
    }
    return h;
}

const char* DirectionName(std::int32_t d) {
    switch (d) {
        case Down: return "down";
        case Right: return "right";
        case Up: return "up";
        case Left: return "left";
        default: return "?";
    }
}

// Sends an event only when the key changes. A direction held for eight steps is thus one press
// and, later, one release, not eight presses.
void SetKey(int key, bool held) {
    const bool now = KeyState[key] != 0;
    if (now != held) KeyboardEvent(key, held);
}

// One attempt at the level from its start, as the game makes one: the generator
// seeded (unless a recording seeded it), the level built afresh, the hero and the
// play frame reset; then play frames until the script (or the recording) and
// whatever it set going are over. The summary goes into out. False, after a line on
// stderr, if the level cannot be built.
bool Run(const std::string& mapFile, bool replaying, std::uint32_t seed, const std::vector<ScriptStep>& script,
         long frames, bool trace, nlohmann::json& out) {
    if (!replaying) SeedRandom(seed);
    // "BossBackup.map" is the boss level as it stands when the fight has begun: the
    // game loads it for a retry after the fight was reached, and so does the run.
    if (!LoadLevelNamed(mapFile)) {
        std::fprintf(stderr, "zindle-sim: %s could not be loaded\n", LevelPath.c_str());
        return false;
    }
    ResetPlayer();
    ResetPlayFrame();

    std::int32_t result = PlayGoesOn;
    long run = 0;
    while (run < frames && result == PlayGoesOn) {
        if (!replaying) {
            if (Play.state == PlayPlaying && static_cast<std::size_t>(run) >= script.size() + 1 && !Play.cheering &&
                !Level.heroDying) {
                break;
            }
            const ScriptStep step = static_cast<std::size_t>(run) < script.size() ? script[run] : ScriptStep{};
            for (int key : {200, 208, 203, 205}) SetKey(key, step.key == key);
            SetKey(57, step.shoot);
        }
        AdvanceClock(16);
        result = PlayFrame(replaying);
        // The script counts play steps: the fade-in takes none of it.
        if (Play.state == PlayPlaying || result != PlayGoesOn) ++run;
        if (trace) std::printf("frame %ld %016llx\n", run, static_cast<unsigned long long>(StateHash()));
    }

    const bool won = result == PlayWon && (Play.levelWon || Level.buttonCount == ExitReachedButtonCount);
    out["result"] = won ? "won" : result == PlayDied ? "died" : result == PlayQuit ? "quit" : result == PlayWon ? "ended" : "running";
    out["frames"] = run;
    out["hash"] = StateHash();
    out["hero"] = {{"x", Hero.x}, {"y", Hero.y}, {"dir", DirectionName(Hero.dir)}, {"shots", Hero.shots},
                   {"powerUpReady", Hero.powerUpReady != 0}};
    out["level"] = {{"phase", Level.phase},
                    {"heartsTaken", Level.heartsTaken},
                    {"heartCount", Level.heartCount},
                    {"buttonsPressed", Level.buttonsPressed}};
    out["monsters"] = nlohmann::json::array();
    for (const Monster& m : Monsters) {
        out["monsters"].push_back({{"id", MonsterDefinitions[static_cast<std::size_t>(m.definition)].id},
                                   {"state", m.state},
                                   {"x", m.x},
                                   {"y", m.y}});
    }
    out["sounds"] = SoundsPlayed();
    out["songs"] = SongsPlayed();
    out["messageBoxes"] = nlohmann::json::array();
    for (const RecordedMessageBox& box : MessageBoxesShown()) {
        out["messageBoxes"].push_back({{"caption", box.caption}, {"text", box.text}});
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string data, map, input, rec, png, writeRec;
    std::uint32_t seed = 0;
    long seeds = 0;
    long frames = 20000;
    bool trace = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool value = i + 1 < argc;
        if (arg == "--help") {
            PrintHelp();
            return 0;
        } else if (arg == "--data" && value) {
            data = argv[++i];
        } else if (arg == "--map" && value) {
            map = argv[++i];
        } else if (arg == "--seed" && value) {
            seed = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--seeds" && value) {
            seeds = std::strtol(argv[++i], nullptr, 10);
            if (seeds < 1) {
                std::fprintf(stderr, "zindle-sim: --seeds needs a count of 1 or more\n");
                return 2;
            }
        } else if (arg == "--input" && value) {
            input = argv[++i];
        } else if (arg == "--rec" && value) {
            rec = argv[++i];
        } else if (arg == "--frames" && value) {
            frames = std::strtol(argv[++i], nullptr, 10);
        } else if (arg == "--png" && value) {
            png = argv[++i];
        } else if (arg == "--write-rec" && value) {
            writeRec = argv[++i];
        } else if (arg == "--trace") {
            trace = true;
        } else {
            std::fprintf(stderr, "zindle-sim: unknown or incomplete argument '%s'\n", arg.c_str());
            PrintHelp();
            return 2;
        }
    }
    // Many seeds make many summaries: they go with a script only, and leave no picture,
    // recording or trace.
    if (data.empty() || (map.empty() && rec.empty()) || (!input.empty() && !rec.empty()) ||
        (seeds > 0 && (!rec.empty() || !png.empty() || !writeRec.empty() || trace))) {
        PrintHelp();
        return 2;
    }
    std::vector<ScriptStep> script;
    std::string scriptError;
    if (!ParseScript(input, script, scriptError)) {
        std::fprintf(stderr, "zindle-sim: bad --input: %s\n", scriptError.c_str());
        return 2;
    }

    if (!StartGameTree(data, 0)) {
        std::fprintf(stderr, "zindle-sim: the game tree in %s did not start\n", data.c_str());
        return 1;
    }
    // In the game the save slots or the tutorial have loaded the letter font before
    // any level is played: the clock, the level's name and the Wizard's words use it.
    LoadFont();
    ClearHeadlessRecords();

    const bool replaying = !rec.empty();
    if (replaying) {
        if (!ReadDemo(rec)) {
            std::fprintf(stderr, "zindle-sim: %s is not a recording that can be played\n", rec.c_str());
            ShutDown();
            return 1;
        }
        map = DemoMapName;
        Replaying = true;
    }
    const std::string mapFile = FileNameOf(map);
    std::vector<std::int32_t> taken;
    if (!writeRec.empty()) InputRecording = &taken;

    nlohmann::json out;
    if (seeds == 0) {
        if (!Run(mapFile, replaying, seed, script, frames, trace, out)) {
            ShutDown();
            return 1;
        }
    } else {
        out["seeds"] = seeds;
        out["runs"] = nlohmann::json::array();
        out["results"] = nlohmann::json::object();
        for (long i = 0; i < seeds; ++i) {
            const std::uint32_t runSeed = seed + static_cast<std::uint32_t>(i) * 2654435761u;
            // Each attempt starts with nothing held and nothing heard or shown yet.
            ClearHeadlessRecords();
            ResetKeyboard();
            nlohmann::json one;
            if (!Run(mapFile, false, runSeed, script, frames, false, one)) {
                ShutDown();
                return 1;
            }
            const std::string result = one["result"];
            out["runs"].push_back({{"seed", runSeed},
                                   {"result", result},
                                   {"frames", one["frames"]},
                                   {"hash", one["hash"]},
                                   {"messageBoxes", one["messageBoxes"].size()}});
            out["results"][result] = out["results"].value(result, 0) + 1;
        }
    }
    InputRecording = nullptr;
    std::printf("%s\n", out.dump(2).c_str());

    bool ok = true;
    if (!png.empty()) {
        PixelImage picture(ScreenWidth, ScreenHeight, 0);
        std::copy(BackBuffer(), BackBuffer() + ScreenWidth * ScreenHeight, picture.pixels.begin());
        ok = WritePng(png, picture) && ok;
    }
    if (!writeRec.empty()) {
        const std::vector<std::uint8_t> bytes = EncodeRecording(mapFile, seed, taken);
        ok = WriteFileAtomically(writeRec, bytes.data(), bytes.size()) && ok;
    }
    ShutDown();
    return ok ? 0 : 1;
}
