// solution_measures.h - how much a run of play asks of the player, watched frame by
// frame on the game's own engine: the steps in which the hero acts on input, the
// decisions he takes, and the ideas the run uses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "input_script.h"

// What the hero did on input, frame by frame. Only what play shows counts, never how
// a script spells it: a key held against a wall, through a slide or a ride, or while
// he stands still adds nothing.
//
// A step with input is a play step in which he starts a walk (a push or a turn onto a
// raft included) or fires a shot or uses the power-up, or in which his own walk
// carries him on toward the next half-grid point. Steps of sliding on ice, riding a
// raft, being shoved, and waiting are not, so a walk of one half cell takes 8 (16 on
// sand) and a slide across any stretch of ice 1.
//
// A decision is a turn (a walk in another direction than his last; the first walk is
// one), the start of a push (a walk that moves a block or a frozen monster after one
// that moved nothing; a turn into a crate is one decision), or a shot or use of the
// power-up. Waiting is no decision: timing counts in the steps, not as choices.
class InputWatch {
public:
    // The level has started: nothing done yet.
    void Start();
    // Around every play frame.
    void Before();
    void After();

    long InputSteps() const { return inputSteps; }
    long Turns() const { return turns; }
    long Pushes() const { return pushes; }
    long Shots() const { return shots; }
    long Decisions() const { return turns + pushes + shots; }

private:
    long inputSteps = 0, turns = 0, pushes = 0, shots = 0;
    // Between two half-grid points: the hero walks there on his own input.
    bool ownWalk = false;
    bool lastPushed = false;      // his last walk on input moved something
    std::int32_t lastDir = -1;    // of that walk; -1 before the first
    std::int32_t heroX = 0, heroY = 0, shotState = 0;
    std::uint8_t powerUpReady = 0;
};

struct SolutionMeasures {
    std::string error;  // the level could not be played
    bool won = false;
    long steps = 0;     // play steps up to the one that won (the whole script if none did)
    long inputSteps = 0;
    long turns = 0, pushes = 0, shots = 0;
    long Decisions() const { return turns + pushes + shots; }
    // The ideas the run used, as zindle-solve names them ("shoot", "freeze:grimm").
    std::vector<std::string> ideas;
};

// Plays a script on DIR/maps/mapFile of the game started headless (StartUp done) from
// the level's start exactly as zindle-sim plays it, the boss level and its retry
// ("BossBackup.map") included, and measures it up to the step that wins.
SolutionMeasures MeasureScript(const std::string& mapFile, const std::vector<ScriptStep>& script, std::uint32_t seed);
