// level_facts.h - what each level source is made of and what its solution asks of the
// player: the figures of the level book and of the tower's difficulty curve.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "builder.h"
#include "maps.h"
#include "solution_measures.h"

struct LevelFacts {
    std::string name;   // the source's name without ".level"
    int floor = 0;      // 1 .. 11 for the tower's levels; 0 for the tutorial's lessons
    bool retry = false; // the boss level as a retry of the fight begins
    // What stands in its cells, in the book's words: the tiles and monsters with rules
    // of their own, magic shots when its hearts carry any, and the power-up when it
    // offers one. What a search may try to do without (tools/level_solve.sh).
    std::vector<std::string> cellIdeas;
    std::set<std::string> kinds;  // source names of the tiles and monsters in its cells
    long solutionSteps = 0;  // play steps of its [solution]: its designed length
    LevelScript solution;
    std::vector<LevelScript> wrongs;
    // Its solution played from the start under seed 0 (MeasureLevelFacts, in
    // level_measures.h): input steps, decisions and the ideas it uses.
    SolutionMeasures played;
};

// The book's name of an idea zindle-solve names: "shoot" is "magic shots",
// "freeze:slinky" is "Slinky frozen"; a kind the book does not know keeps its name.
std::string BookIdeaName(const std::string& idea);

// The ideas of zindle-solve's names in the book's words and order: the level's own
// (magic shots, crates pushed, ...) first, then each monster kind's.
std::vector<std::string> BookIdeas(const std::vector<std::string>& ideas);

// How many ideas a solution uses, as the curve counts them: each rule of the level
// (magic shots, crates, ice...) and each monster kind it works with counts once, so
// that freezing, pushing and floating one Slinky is one idea, not three.
long IdeaCount(const std::vector<std::string>& ideas);

// The name the book gives a monster kind by its source name ("evileye" is "EvilEye");
// empty for a kind it does not know.
std::string KindName(const std::string& kind);

// The floor as the book writes it: "3", "tutorial", "11, retry".
std::string FloorName(const LevelFacts& level);

// The facts of every level source in context.assets/maps, in name order, against the
// game tree in context.out (built before), all but played. Writes nothing. False
// after reporting errors.
bool ReadLevelFacts(BuildContext& context, std::vector<LevelFacts>& levels);
