// level_facts.h - what each level source is made of and how long its solution plays:
// the figures of the level book and of the tower's difficulty curve.
#pragma once

#include <string>
#include <vector>

#include "builder.h"
#include "maps.h"

struct LevelFacts {
    std::string name;   // the source's name without ".level"
    int floor = 0;      // 1 .. 11 for the tower's levels; 0 for the tutorial's lessons
    bool retry = false; // the boss level as a retry of the fight begins
    // The ideas it is made of, in the order of IdeaNames: the tiles and monsters with
    // rules of their own that stand in its cells, magic shots when its hearts carry
    // any, and the power-up when it offers one. The boss level also counts those of
    // the fight it leads to, whose arena its retry map is.
    std::vector<std::string> ideas;
    long solutionSteps = 0;  // play steps of its [solution]
    LevelScript solution;
    std::vector<LevelScript> wrongs;
};

// Every idea a level can be made of, in the book's order.
const std::vector<std::string>& IdeaNames();

// The idea a tile or monster kind stands for, by its source name; empty for the kinds
// with no rule of their own (floors, walls).
std::string IdeaOfKind(const std::string& kind);

// The floor as the book writes it: "3", "tutorial", "11, retry".
std::string FloorName(const LevelFacts& level);

// The facts of every level source in context.assets/maps, in name order, against the
// game tree in context.out (built before). Writes nothing. False after reporting errors.
bool ReadLevelFacts(BuildContext& context, std::vector<LevelFacts>& levels);
