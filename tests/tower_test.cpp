// tower_test.cpp - the tower proven on the real engine: every level source's solution
// wins in zindle-sim on the built game tree and none of its wrong moves does, under
// many seeds of the generator (the game seeds it from the clock at every attempt),
// every lesson's recording replays to a win, the levels follow each other floor by
// floor, and the tower deepens floor by floor by the level book's measures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/level_catalogue.h"
#include "content/player_file.h"
#include "core/paths.h"
#include "input_script.h"
#include "level_facts.h"
#include "level_measures.h"
#include "play_ideas.h"
#include "shell/game_modes.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// The play steps a script holds, as zindle-sim plays it, and the longest run of steps
// without any input in it.
struct ScriptLength {
    long steps = 0;
    long longestPause = 0;
    std::string error;  // why the script does not parse
};

ScriptLength MeasureScript(const std::string& text) {
    ScriptLength length;
    std::vector<ScriptStep> steps;
    if (!ParseScript(text, steps, length.error)) return length;
    length.steps = static_cast<long>(steps.size());
    long pause = 0;
    for (const ScriptStep& step : steps) {
        pause = step.Idle() ? pause + 1 : 0;
        length.longestPause = std::max(length.longestPause, pause);
    }
    return length;
}

struct SimResult {
    int status = -1;
    std::string output;  // everything it printed, for the failure messages
    nlohmann::json summary;
    std::string Result() const { return summary.is_object() ? summary.value("result", "") : ""; }
};

// Runs zindle-sim on the built game tree; its summary is the JSON object it prints
// last, whatever else (a sanitizer's report) comes before or after it.
SimResult Sim(const std::string& arguments) {
    SimResult run;
    const std::string command = std::string(ZINDLE_SIM) + " --data '" + ZINDLE_GAME_DIR + "' " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.output += buffer;
    run.status = pclose(pipe);
    // The summary is pretty-printed: it opens with a line "{" and closes with a line "}".
    std::istringstream lines(run.output);
    std::string line, json;
    bool inside = false;
    while (std::getline(lines, line)) {
        if (line == "{") {
            inside = true;
            json.clear();
        }
        if (inside) json += line + "\n";
        if (line == "}") inside = false;
    }
    run.summary = nlohmann::json::parse(json, nullptr, false);
    return run;
}

std::vector<fs::path> FilesEndingIn(const fs::path& dir, const std::string& suffix) {
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(dir, error)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> LevelNames() {
    std::vector<std::string> names;
    for (const fs::path& file : FilesEndingIn(ZINDLE_LEVEL_SOURCES, ".level")) names.push_back(file.stem().string());
    return names;
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

// Every level source with the figures of the level book, against the built game: its
// solution played on the engine for the measures.
const std::vector<LevelFacts>& AllLevels() {
    static const std::vector<LevelFacts> levels = [] {
        BuildContext context;
        context.assets = ZINDLE_ASSETS_DIR;
        context.out = ZINDLE_GAME_DIR;
        std::vector<LevelFacts> all;
        EXPECT_TRUE(ReadLevelFacts(context, all) && MeasureLevelFacts(context, all))
            << ::testing::PrintToString(context.messages);
        return all;
    }();
    return levels;
}

// The levels of floors 1 to 11, without the boss level's retry.
const std::vector<LevelFacts>& Tower() {
    static const std::vector<LevelFacts> tower = [] {
        std::vector<LevelFacts> levels;
        for (const LevelFacts& level : AllLevels()) {
            if (level.floor > 0 && !level.retry) levels.push_back(level);
        }
        return levels;
    }();
    return tower;
}

// The facts of the level source of this name.
const LevelFacts& Facts(const std::string& name) {
    static const LevelFacts none;
    for (const LevelFacts& level : AllLevels()) {
        if (level.name == name) return level;
    }
    ADD_FAILURE() << "no level source " << name;
    return none;
}

// How many seeds every proof plays under, the same ones every time (zindle-sim
// spreads them over the generator's range): ZINDLE_PROOF_SEEDS when it is set
// (tools/prove_levels.sh sets 1000), else the build's own number.
long ProofSeeds() {
    const char* chosen = std::getenv("ZINDLE_PROOF_SEEDS");
    const long seeds = chosen != nullptr ? std::strtol(chosen, nullptr, 10) : ZINDLE_PROOF_SEEDS;
    return seeds > 0 ? seeds : ZINDLE_PROOF_SEEDS;
}

// The runs of a many-seed summary whose result is not one of those expected, or that
// showed a message box, as "seed: result" lines.
std::string UnexpectedRuns(const SimResult& run, const std::vector<std::string>& expected) {
    std::string lines;
    if (!run.summary.is_object() || !run.summary["runs"].is_array()) return "no summary:\n" + run.output;
    for (const auto& one : run.summary["runs"]) {
        const std::string result = one.value("result", "");
        const bool boxes = one.value("messageBoxes", 0) != 0;
        if (std::find(expected.begin(), expected.end(), result) == expected.end() || boxes) {
            lines += "  seed " + one["seed"].dump() + ": " + result + (boxes ? " with a message box" : "") + "\n";
        }
    }
    return lines;
}

class LevelProof : public ::testing::TestWithParam<std::string> {
protected:
    std::string Map() const { return GetParam() + ".map"; }
    const LevelFacts& Scripts() const { return Facts(GetParam()); }
};

TEST_P(LevelProof, SolutionWinsUnderEverySeedWithoutAMessageBox) {
    const LevelFacts& scripts = Scripts();
    ASSERT_FALSE(scripts.solution.text.empty()) << GetParam() << " has no [solution]";
    const long seeds = ProofSeeds();
    const SimResult run =
        Sim("--map " + Map() + " --seeds " + std::to_string(seeds) + " --input '" + scripts.solution.text + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_EQ(run.summary["runs"].size(), static_cast<std::size_t>(seeds));
    EXPECT_EQ(UnexpectedRuns(run, {"won"}), "") << "of " << seeds << " seeds";
}

TEST_P(LevelProof, EveryWrongMoveEndsNotWonUnderEverySeed) {
    const LevelFacts& scripts = Scripts();
    ASSERT_FALSE(scripts.wrongs.empty()) << GetParam() << " has no [wrong ...] variant";
    const long seeds = ProofSeeds();
    for (const LevelScript& wrong : scripts.wrongs) {
        SCOPED_TRACE("wrong " + wrong.name);
        ASSERT_FALSE(wrong.text.empty());
        // The run ends with its script, but a death or a stare may take a while to play out.
        const long limit = MeasureScript(wrong.text).steps + 1000;
        const SimResult run = Sim("--map " + Map() + " --seeds " + std::to_string(seeds) + " --frames " +
                                  std::to_string(limit) + " --input '" + wrong.text + "'");
        ASSERT_EQ(run.status, 0) << run.output;
        ASSERT_EQ(run.summary["runs"].size(), static_cast<std::size_t>(seeds));
        EXPECT_EQ(UnexpectedRuns(run, {"running", "died"}), "") << "of " << seeds << " seeds";
    }
}

INSTANTIATE_TEST_SUITE_P(Tower, LevelProof, ::testing::ValuesIn(LevelNames()), TestName);

// Scripts are measured by the parser zindle-sim plays them with: a bare number
// repeats the token before it that many more times.
TEST(ScriptLengthTest, CountsStepsAndPauses) {
    struct Case {
        const char* script;
        long steps;
        long longestPause;
        const char* error;
    } cases[] = {
        {"U4", 4, 0, ""},
        {"R8 S . 20 L2", 8 + 1 + 1 + 20 + 2, 21, ""},
        {"U 3", 4, 0, ""},
        {".30 U1 .10 .20", 61, 30, ""},
        {"U33 L64\nS .4", 33 + 64 + 1 + 4, 4, ""},
        {"S,S .2, R", 5, 2, ""},
        {"", 0, 0, ""},
        {"20 U4", 0, 0, "a count with nothing before it"},
        {"U4 X2", 0, 0, "unknown token 'X'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const ScriptLength length = MeasureScript(c.script);
        EXPECT_EQ(length.error, c.error);
        EXPECT_EQ(length.steps, c.steps);
        EXPECT_EQ(length.longestPause, c.longestPause);
    }
}

// The lessons' demonstrations: written at build time from each lesson's solution.
class LessonRecording : public ::testing::TestWithParam<int> {};

TEST_P(LessonRecording, ReplaysToAWinBeforeItsInputsRunOut) {
    const std::string name = "lesson" + std::to_string(GetParam());
    const fs::path rec = fs::path(ZINDLE_GAME_DIR) / "maps" / (name + ".rec");
    ASSERT_TRUE(fs::exists(rec)) << rec;
    const std::vector<std::uint8_t> bytes = ReadBytes(rec.string());
    ASSERT_GE(bytes.size(), 4u);
    const std::size_t nameLength = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::size_t>(bytes[3]) << 24;
    ASSERT_GE(bytes.size(), 4 + nameLength + 8);
    const std::string mapName(bytes.begin() + 4, bytes.begin() + 4 + static_cast<std::ptrdiff_t>(nameLength));
    EXPECT_STREQ(mapName.c_str(), (name + ".map").c_str());

    const SimResult run = Sim("--rec '" + rec.string() + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    // "ended" would mean that the inputs ran out first.
    EXPECT_EQ(run.Result(), "won") << run.summary.dump(2);
    EXPECT_EQ(run.summary["messageBoxes"], nlohmann::json::array());

    // A demonstration that stands still for more than two seconds looks broken.
    EXPECT_LE(MeasureScript(Facts(name).solution.text).longestPause, 125);
}

INSTANTIATE_TEST_SUITE_P(Lessons, LessonRecording, ::testing::Values(1, 2, 3, 4));

// "levelFF-N.map": the floor and the level within it, or false for another name.
bool TowerLevel(const std::string& name, int& floor, int& level) {
    static const std::regex form("level(\\d\\d)-(\\d)\\.map");
    std::smatch m;
    if (!std::regex_match(name, m, form)) return false;
    floor = std::stoi(m[1].str());
    level = std::stoi(m[2].str());
    return true;
}

TEST(TowerOrder, TowerLevelsAreNamedFloorByFloor) {
    for (const fs::path& file : FilesEndingIn(fs::path(ZINDLE_GAME_DIR) / "maps", ".map")) {
        const std::string name = file.filename().string();
        if (name.rfind("level", 0) != 0) continue;
        SCOPED_TRACE(name);
        int floor = 0, level = 0;
        ASSERT_TRUE(TowerLevel(name, floor, level)) << "a tower level is levelFF-N.map";
        EXPECT_GE(floor, 1);
        EXPECT_LE(floor, 11);
        EXPECT_GE(level, 1);
        EXPECT_LE(level, floor == 11 ? 1 : 5) << "ten floors of five levels, then the Dark Wizard's";
    }
}

TEST(TowerOrder, NextLevelClimbsTheTowerInOrder) {
    ResetHeadlessGame();
    const std::string dir = MakeWorkDir("tower_order");
    fs::create_directories(dir + "maps");
    std::vector<std::pair<std::pair<int, int>, std::string>> tower;
    for (const fs::path& file : FilesEndingIn(fs::path(ZINDLE_GAME_DIR) / "maps", ".map")) {
        const std::string name = file.filename().string();
        fs::copy_file(file, dir + "maps/" + name);
        int floor = 0, level = 0;
        if (TowerLevel(name, floor, level)) tower.push_back({{floor, level}, name});
    }
    ASSERT_FALSE(tower.empty());
    std::sort(tower.begin(), tower.end());
    EXPECT_EQ(tower.front().second, FirstLevel);

    SetProgramDirectory(dir);
    PlayerList.clear();
    CurrentPlayer = -1;
    for (std::size_t i = 0; i < tower.size(); ++i) {
        const std::string& from = tower[i].second;
        // The last level has no successor: it is played again.
        const std::string& expected = i + 1 < tower.size() ? tower[i + 1].second : from;
        LevelPath = FullPath("maps/" + from);
        NextLevel();
        EXPECT_EQ(FileNameOf(LevelPath), expected) << "after " << from;
    }
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    if (n == 0) return 0;
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The median of a figure over the levels of floors first .. last.
template <typename Figure>
double FloorMedian(int first, int last, Figure figure) {
    std::vector<double> values;
    for (const LevelFacts& level : Tower()) {
        if (level.floor >= first && level.floor <= last) values.push_back(static_cast<double>(figure(level)));
    }
    return Median(values);
}

// The measures of the curve, per level: the ideas its solution uses, its designed
// length and its steps with input (see tools/solution_measures.h).
long IdeasUsed(const LevelFacts& level) { return IdeaCount(level.played.ideas); }
long DesignedSteps(const LevelFacts& level) { return level.solutionSteps; }
long InputSteps(const LevelFacts& level) { return level.played.inputSteps; }

// The medians of every floor, for the failure messages.
template <typename Figure>
std::string FloorMedians(Figure figure) {
    std::string text;
    for (int floor = 1; floor <= 11; ++floor) {
        std::ostringstream one;
        one << FloorMedian(floor, floor, figure);
        text += (floor > 1 ? ", " : "floor by floor: ") + one.str();
    }
    return text;
}

// Over the puzzle floors: the boss fight on floor 11 is a battle of its own.
TEST(Difficulty, TheMedianNumberOfIdeasUsedNeverFallsFromFloorToFloor) {
    ASSERT_EQ(Tower().size(), 51u);
    for (int floor = 2; floor <= 10; ++floor) {
        EXPECT_GE(FloorMedian(floor, floor, IdeasUsed), FloorMedian(floor - 1, floor - 1, IdeasUsed))
            << "floor " << floor << " after floor " << floor - 1 << "; " << FloorMedians(IdeasUsed);
    }
}

TEST(Difficulty, TheTopFloorsTakeTwiceAsLongAsTheFirstOnes) {
    const double first = FloorMedian(1, 2, DesignedSteps);
    ASSERT_GT(first, 0);
    EXPECT_GE(FloorMedian(8, 10, DesignedSteps), 2 * first) << "floors 1 and 2 take " << first << " steps";
}

// Length alone could grow by waiting and sliding: the steps the hero acts in must grow too.
TEST(Difficulty, TheTopFloorsTakeHalfAgainAsManyStepsWithInputAsTheFirstOnes) {
    const double first = FloorMedian(1, 2, InputSteps);
    ASSERT_GT(first, 0);
    EXPECT_GE(FloorMedian(8, 10, InputSteps), 1.5 * first)
        << "floors 1 and 2 take " << first << " steps with input; " << FloorMedians(InputSteps);
}

// The kind of an idea of zindle-solve's ("freeze:grimm" is grimm's), or "".
std::string KindOfIdea(const std::string& idea) {
    const std::size_t colon = idea.find(':');
    return colon == std::string::npos ? "" : idea.substr(colon + 1);
}

std::string TypeOfIdea(const std::string& idea) { return idea.substr(0, idea.find(':')); }

// Every rule is at work in some solution of the tower, and so is every kind of monster
// that stands in its levels (the boss fight's own kinds meet the hero only there).
TEST(Difficulty, EveryIdeaIsUsedSomewhereInTheTower) {
    std::set<std::string> types, kinds;
    for (const LevelFacts& level : Tower()) {
        for (const std::string& idea : level.played.ideas) {
            types.insert(TypeOfIdea(idea));
            kinds.insert(KindOfIdea(idea));
        }
    }
    for (int type = 0; type < IdeaTypeCount; ++type) {
        EXPECT_EQ(types.count(IdeaTypeOf(type).name), 1u) << IdeaTypeOf(type).name << " is used by no solution";
    }
    for (const fs::path& monster : FilesEndingIn(fs::path(ZINDLE_ASSETS_DIR) / "monsters", ".monster")) {
        const std::string kind = monster.stem().string();
        EXPECT_NE(KindName(kind), "") << monster << " has no name in the book";
        const bool stands = std::any_of(Tower().begin(), Tower().end(), [&kind](const LevelFacts& level) {
            return level.floor <= 10 && level.kinds.count(kind) != 0;
        });
        if (stands) {
            EXPECT_EQ(kinds.count(kind), 1u) << kind << " stands in the tower but no solution uses it";
        }
    }
}

// A new player comes to the first floor knowing what the lessons showed: the rules
// their solutions use, on the kinds of monster that stand in them.
TEST(Difficulty, TheFirstFloorNeedsOnlyWhatTheLessonsShow) {
    std::set<std::string> rules, kinds;
    for (const LevelFacts& level : AllLevels()) {
        if (level.name.rfind("lesson", 0) != 0) continue;
        for (const std::string& idea : level.played.ideas) rules.insert(TypeOfIdea(idea));
        kinds.insert(level.kinds.begin(), level.kinds.end());
    }
    ASSERT_FALSE(rules.empty());
    for (const LevelFacts& level : Tower()) {
        if (level.floor != 1) continue;
        for (const std::string& idea : level.played.ideas) {
            EXPECT_EQ(rules.count(TypeOfIdea(idea)), 1u) << level.name << ": " << idea << " by a rule no lesson uses";
            const std::string kind = KindOfIdea(idea);
            if (!kind.empty()) {
                EXPECT_EQ(kinds.count(kind), 1u) << level.name << ": " << idea << " of a kind no lesson shows";
            }
        }
    }
}

}  // namespace
