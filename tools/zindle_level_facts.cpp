// zindle_level_facts.cpp - prints one line per level source for the level book,
// separated by tabs: name, floor, the ideas in its cells (joined by ", ") and its
// solution's steps; with --measures instead the ideas its solution uses, its steps,
// its steps with input, its decisions, those as turns, pushes and shots, and the
// number of ideas the curve counts.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "level_facts.h"
#include "level_measures.h"

namespace {

std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : ", ") + word;
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    BuildContext context;
    bool measures = false;
    bool known = true;
    for (int i = 1; i < argc; ++i) {
        const bool value = i + 1 < argc;
        if (std::strcmp(argv[i], "--assets") == 0 && value) {
            context.assets = argv[++i];
        } else if (std::strcmp(argv[i], "--game") == 0 && value) {
            context.out = argv[++i];
        } else if (std::strcmp(argv[i], "--measures") == 0) {
            measures = true;
        } else {
            known = false;
        }
    }
    if (context.assets.empty() || context.out.empty() || !known) {
        std::fprintf(stderr, "usage: zindle-level-facts --assets ASSETS_DIR --game BUILT_GAME_DIR [--measures]\n");
        return 2;
    }
    std::vector<LevelFacts> levels;
    if (!ReadLevelFacts(context, levels) || (measures && !MeasureLevelFacts(context, levels))) return 1;
    for (const LevelFacts& level : levels) {
        const SolutionMeasures& played = level.played;
        if (measures) {
            std::printf("%s\t%s\t%s\t%ld\t%ld\t%ld\t%ld\t%ld\t%ld\t%ld\n", level.name.c_str(), FloorName(level).c_str(),
                        Joined(BookIdeas(played.ideas)).c_str(), level.solutionSteps, played.inputSteps, played.Decisions(),
                        played.turns, played.pushes, played.shots, IdeaCount(played.ideas));
        } else {
            std::printf("%s\t%s\t%s\t%ld\n", level.name.c_str(), FloorName(level).c_str(),
                        Joined(level.cellIdeas).c_str(), level.solutionSteps);
        }
    }
    return 0;
}
