// level_facts.cpp - ideas, floors and solution lengths of the level sources, and the
// book's names of the ideas their solutions use.
#include "level_facts.h"

#include <algorithm>
#include <cctype>
#include <set>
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

// The kinds with rules of their own that may stand in a level's cells, by source
// name, with the book's words; "shots" and the power-ups are not kinds but come in
// their places.
const std::vector<std::pair<std::string, std::string>>& CellIdeaTable() {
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

std::vector<std::string> CellIdeasOf(const LevelSource& level) {
    std::vector<std::string> ideas;
    for (const auto& [kind, word] : CellIdeaTable()) {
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

// The ideas zindle-solve watches for, by its names, in its order, with the book's
// words: the level's own, then those of a monster kind, which follow its name.
const std::vector<std::pair<std::string, std::string>>& IdeaWords() {
    static const std::vector<std::pair<std::string, std::string>> words = {
        {"shoot", "magic shots"},
        {"crate", "crates pushed"},
        {"bridge", "bridge"},
        {"hammer", "hammer"},
        {"button", "buttons"},
        {"ice", "ice"},
        {"sand", "sand"},
        {"grate", "grates"},
        {"raft", "raft"},
        {"freeze", "frozen"},
        {"fly", "sent flying"},
        {"push", "pushed"},
        {"float", "afloat"},
        {"press", "on a button"},
        {"mirror", "mirrors"},
        {"shove", "shoves"},
        {"stun", "stuns a mirror monster"},
        {"kill", "kills a mirror monster"},
    };
    return words;
}

const std::vector<std::pair<std::string, std::string>>& KindNames() {
    static const std::vector<std::pair<std::string, std::string>> names = {
        {"slinky", "Slinky"},       {"grimm", "Grimm"},       {"evileye", "EvilEye"},
        {"bonehead", "Bonehead"},   {"gorrimax", "Gorrimax"}, {"pello", "Pello"},
        {"grunk", "Grunk"},         {"nirrez", "Nirrez"},     {"wisp", "a wisp"},
        {"warden", "the warden"},   {"darkwizard", "the Dark Wizard"},
    };
    return names;
}

// Where an idea of zindle-solve's stands in IdeaWords, and its kind ("" for the
// level's own).
std::size_t TypeOf(const std::string& idea, std::string& kind) {
    const std::size_t colon = idea.find(':');
    kind = colon == std::string::npos ? "" : idea.substr(colon + 1);
    const std::string type = idea.substr(0, colon);
    const auto& words = IdeaWords();
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i].first == type) return i;
    }
    return words.size();
}

}  // namespace

std::string KindName(const std::string& kind) {
    for (const auto& [source, name] : KindNames()) {
        if (source == kind) return name;
    }
    return {};
}

std::string BookIdeaName(const std::string& idea) {
    std::string kind;
    const std::size_t type = TypeOf(idea, kind);
    if (type == IdeaWords().size()) return idea;
    const std::string& word = IdeaWords()[type].second;
    if (kind.empty()) return word;
    const std::string name = KindName(kind);
    return (name.empty() ? kind : name) + " " + word;
}

std::vector<std::string> BookIdeas(const std::vector<std::string>& ideas) {
    // The level's own ideas in the watch's order, then the kinds in the order they
    // first come, each with its ideas in the watch's order.
    std::vector<std::string> kinds;
    std::vector<std::pair<std::pair<std::size_t, std::size_t>, std::string>> ordered;
    for (const std::string& idea : ideas) {
        std::string kind;
        const std::size_t type = TypeOf(idea, kind);
        std::size_t group = 0;
        if (!kind.empty()) {
            auto at = std::find(kinds.begin(), kinds.end(), kind);
            if (at == kinds.end()) at = kinds.insert(kinds.end(), kind);
            group = 1 + static_cast<std::size_t>(at - kinds.begin());
        }
        ordered.push_back({{group, type}, BookIdeaName(idea)});
    }
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> names;
    for (const auto& entry : ordered) names.push_back(entry.second);
    return names;
}

long IdeaCount(const std::vector<std::string>& ideas) {
    std::set<std::string> counted;
    for (const std::string& idea : ideas) {
        std::string kind;
        TypeOf(idea, kind);
        counted.insert(kind.empty() ? idea : ":" + kind);
    }
    return static_cast<long>(counted.size());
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
        level.cellIdeas = CellIdeasOf(source);
        level.kinds = source.kinds;
        std::vector<ScriptStep> steps;
        std::string error;
        if (!ParseScript(source.solution.text, steps, error)) {
            context.Error(file, source.solution.line, "the solution does not parse: " + error);
            ok = false;
        }
        level.solutionSteps = static_cast<long>(steps.size());
        level.solution = source.solution;
        level.wrongs = source.wrongs;
        levels.push_back(level);
    }
    return ok;
}
