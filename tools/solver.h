// solver.h - searching a level for its shortest win on the game's own engine: states
// of play at the hero's half-cell decision points, explored best first, each move
// played frame by frame from a saved state; and replaying a script from the start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "input_script.h"

struct SolveOptions {
    long maxNodes = 2000000;           // states generated (each a move played out)
    double maxSeconds = 0;             // 0: no limit
    std::size_t maxMegabytes = 2048;   // the search's own memory: states, queue and table
    long maxSteps = 0;                 // wins of more steps are not searched; 0: no limit
    std::int32_t waitSteps = 8;        // the shortest wait a move can be
    bool walkingShots = true;          // also shots fired on the move, without stopping
    // Of the bound of the steps still needed, in the order states are tried: above 1
    // the first win comes sooner; the search then goes on for shorter ones.
    double weight = 2;
    // Frozen, thawing and gone monsters' timers are told apart to this many steps:
    // states whose timers differ by less are taken as one (1: every step counts).
    std::int32_t timerGrain = 32;
    std::uint32_t seed = 0;            // of the random generator, as zindle-sim's --seed
    int checkSeeds = 20;               // further seeds the win is replayed under
    std::vector<std::string> forbid;   // idea patterns no move may touch
};

struct SolveResult {
    std::string map;
    std::string error;       // set when the level could not be searched
    bool won = false;
    // The search ran out of states before its budget: a win found is the shortest
    // there is with these moves and constraints, and no win means there is none.
    bool complete = false;
    std::string stopped;     // "done" (nothing left to try), "nodes", "time" or "memory"
    std::string script;      // the win as a zindle-sim input script
    long steps = 0;          // its steps: as many as the play frames up to the one that wins
    std::vector<std::string> ideas;  // the ideas it used, replayed from the start
    std::vector<std::string> forbidden;
    long generated = 0;      // states played out
    long expanded = 0;       // states whose moves were tried
    double seconds = 0;
    std::size_t peakBytes = 0;
    bool verified = false;   // replayed from the start under the search's seed, it wins as found
    int seedsTried = 0;      // further seeds it was replayed under ...
    int seedsWon = 0;        // ... and won under
};

// Searches the level DIR/maps/mapFile of the game started headless (StartUp done).
// The boss level is not searched.
SolveResult SolveLevel(const std::string& mapFile, const SolveOptions& options);

struct ReplayResult {
    std::string error;
    bool won = false;
    long steps = 0;  // the play frames up to the one that won: the steps a script needs
    std::vector<std::string> ideas;
};

// Plays a script on the level from its start exactly as zindle-sim does (its first
// step is taken during the fade-in), watching the ideas it uses.
ReplayResult ReplayScript(const std::string& mapFile, const std::vector<ScriptStep>& script, std::uint32_t seed);

// The names of the monster kinds of the game started, by definition index.
std::vector<std::string> MonsterKindNames();
