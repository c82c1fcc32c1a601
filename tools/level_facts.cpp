// level_facts.cpp - ideas, floors and solution lengths of the level sources.
#include "level_facts.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "definitions.h"
#include "input_script.h"

namespace {

// Works out the figures for each level by compiling its source again without writing anything.
// ReadLevelFacts sets the context read-only, compiles the definitions into a table of its own,
// then takes the ideas, floor and solution length from each level. The idea table drives the rest:
// its order is the order of every idea list. When the retry level has been read, its ideas are
// merged into the other levels of floor 11.
const char* const RetryName = "BossBackup";

// The kinds with rules of their own, by source name, with the words the book uses;
// "shots" and the power-ups are not kinds but come in their places.
const std::vector<std::pair<std::string, std::string>>& IdeaTable() {
    // Rows with an empty kind are recognised by their words: IdeasOf compares "magic shots"
    // literally and the other two with powerUpKind, so those words cannot be changed here alone.
    static const std::vector<std::pair<std::string, std::string>> table = {
        {"water", "water"},
        {"ice", "ice"},
        {"sand", "sand"},
        {"grate", "grates"},
        {"crate", "crates"},
        {"button", "buttons"},
        {"rock", "rocks"},
        {"tree", "trees"},
        {"sword", "the sword"},
        {"", "magic shots"},
        {"", "bridge"},
        {"", "hammer"},
        {"slinky", "Slinky"},
        {"grimm", "Grimm spits"},
        {"evileye", "EvilEye gazes"},
        {"bonehead", "Bonehead hunts"},
        {"gorrimax", "Gorrimax patrols"},
        {"pello", "Pello stalks"},
        {"grunk", "Grunk pushes"},
        {"nirrez", "Nirrez mirrors"},
        {"wisp", "wisps"},
        {"warden", "the warden"},
        {"darkwizard", "the Dark Wizard"},
    };
    return table;
}

std::vector<std::string> IdeasOf(const LevelSource& level) {
    std::vector<std::string> ideas;
    for (const auto& [kind, word] : IdeaTable()) {
        // A power-up counts when hearts are set for it: "hammer" with powerUpHearts 0 adds no
        // idea, though the source still names the hammer.
        const bool used = kind.empty() ? (word == "magic shots" && level.heartShots > 0) ||
                                             (level.powerUpHearts > 0 && word == level.powerUpKind)
                                       : level.kinds.count(kind) != 0;
        if (used) ideas.push_back(word);
    }
    return ideas;
}

// "level03-2" is on floor 3; lessons and the retry are on none of their own.
int FloorOf(const std::string& name) {
    // Two digits are needed after "level": "level12" gives 1 * 10 + 2 = 12, while "level3" is too
    // short and gives 0.
    if (name.rfind("level", 0) != 0 || name.size() < 7) return 0;
    if (!std::isdigit(static_cast<unsigned char>(name[5])) || !std::isdigit(static_cast<unsigned char>(name[6]))) {
        return 0;
    }
    return (name[5] - '0') * 10 + (name[6] - '0');
}

}  // namespace

const std::vector<std::string>& IdeaNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> words;
        for (const auto& entry : IdeaTable()) words.push_back(entry.second);
        return words;
    }();
    return names;
}

std::string IdeaOfKind(const std::string& kind) {
    for (const auto& [name, word] : IdeaTable()) {
        // The rows without a kind are skipped, or an empty name would be answered with "magic
        // shots".
        if (!name.empty() && name == kind) return word;
    }
    return {};
}

std::string FloorName(const LevelFacts& level) {
    // The retry is tested first because its floor is 11 and would otherwise be printed as a plain
    // number.
    if (level.retry) return "11, retry";
    if (level.floor == 0) return "tutorial";
    return std::to_string(level.floor);
}

bool ReadLevelFacts(BuildContext& context, std::vector<LevelFacts>& levels) {
    levels.clear();
    // WriteOutput now succeeds without writing. The flag is not reset here, so the context remains
    // read-only for the caller.
    context.readOnly = true;
    DefinitionTable table;
    if (!CompileDefinitions(context, table)) return false;
    bool ok = true;
    for (const auto& file : context.Sources("maps", ".level")) {
        LevelSource source;
        if (!CompileLevelSource(context, file, table, source)) {
            ok = false;
            continue;
        }
        LevelFacts level;
        level.name = file.stem().string();
        level.retry = level.name == RetryName;
        level.floor = level.retry ? 11 : FloorOf(level.name);
        level.ideas = IdeasOf(source);
        std::vector<ScriptStep> steps;
        std::string error;
        // A level whose solution does not parse keeps its entry, with the steps read before the
        // error, but the result turns false. A level that does not compile gets no entry.
        if (!ParseScript(source.solution.text, steps, error)) {
            context.Error(file, source.solution.line, "the solution does not parse: " + error);
            ok = false;
        }
        level.solutionSteps = static_cast<long>(steps.size());
        level.solution = source.solution;
        level.wrongs = source.wrongs;
        levels.push_back(level);
    }
    const auto retry = std::find_if(levels.begin(), levels.end(), [](const LevelFacts& l) { return l.retry; });
    if (retry == levels.end()) return ok;
    for (LevelFacts& level : levels) {
        if (level.floor != 11 || level.retry) continue;
        std::vector<std::string> merged;
        // Walking the names in table order keeps that order and lists a shared idea once. Water
        // and wisps merged with ice and wisps give water, ice, wisps.
        for (const std::string& idea : IdeaNames()) {
            const auto has = [&idea](const LevelFacts& l) {
                return std::find(l.ideas.begin(), l.ideas.end(), idea) != l.ideas.end();
            };
            if (has(level) || has(*retry)) merged.push_back(idea);
        }
        level.ideas = merged;
    }
    return ok;
}
