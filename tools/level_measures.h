// level_measures.h - the level book's measures of every level's solution: played on
// the game's own engine for its steps with input, decisions and ideas used.
#pragma once

#include <vector>

#include "builder.h"
#include "level_facts.h"

// Plays the solution of every level read by ReadLevelFacts on the game tree in
// context.out, whose game this starts headless and shuts down again, and fills in
// each level's played. False after reporting errors: a game tree that does not start,
// a solution that cannot be played or does not win.
bool MeasureLevelFacts(BuildContext& context, std::vector<LevelFacts>& levels);
