// zindle_level_facts.cpp - prints one line per level source for the level book:
// name, floor, ideas (joined by ", ") and solution steps, separated by tabs.
#include <cstdio>
#include <cstring>
#include <string>

#include "level_facts.h"

int main(int argc, char** argv) {
    BuildContext context;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--assets") == 0) context.assets = argv[i + 1];
        if (std::strcmp(argv[i], "--game") == 0) context.out = argv[i + 1];
    }
    if (context.assets.empty() || context.out.empty() || argc != 5) {
        std::fprintf(stderr, "usage: zindle-level-facts --assets ASSETS_DIR --game BUILT_GAME_DIR\n");
        return 2;
    }
    std::vector<LevelFacts> levels;
    if (!ReadLevelFacts(context, levels)) return 1;
    for (const LevelFacts& level : levels) {
        std::string ideas;
        for (const std::string& idea : level.ideas) ideas += (ideas.empty() ? "" : ", ") + idea;
        std::printf("%s\t%s\t%s\t%ld\n", level.name.c_str(), FloorName(level).c_str(), ideas.c_str(),
                    level.solutionSteps);
    }
    return 0;
}
