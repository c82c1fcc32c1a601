// level_measures.cpp - every level's solution played from the start under seed 0.
#include "level_measures.h"

#include "input_script.h"
#include "level_start.h"
#include "platform/headless.h"
#include "shell/start_up.h"
#include "solution_measures.h"
#include "ui/text.h"

bool MeasureLevelFacts(BuildContext& context, std::vector<LevelFacts>& levels) {
    if (!StartGameTree(context.out.string(), 2)) {
        context.Error(context.out, 0, "the game tree does not start: build the content first");
        return false;
    }
    // As in the game, where the save slots or the tutorial have loaded it before any
    // level: the boss level's speech is written with it.
    LoadFont();
    ClearHeadlessRecords();
    bool ok = true;
    for (LevelFacts& level : levels) {
        std::vector<ScriptStep> steps;
        std::string error;
        if (!ParseScript(level.solution.text, steps, error)) continue;
        level.played = MeasureScript(level.name + ".map", steps, 0);
        const std::filesystem::path file = context.assets / "maps" / (level.name + ".level");
        if (!level.played.error.empty()) {
            context.Error(file, level.solution.line, "the solution cannot be played: " + level.played.error);
            ok = false;
        } else if (!level.played.won) {
            context.Error(file, level.solution.line, "the solution does not win under seed 0");
            ok = false;
        }
    }
    ShutDown();
    return ok;
}
