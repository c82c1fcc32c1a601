// solve_test.cpp - zindle-solve run as a program over tiny levels whose shortest wins
// are known by hand: it must find exactly those, say so when there is no win, honour
// what it is forbidden, and its scripts must win in zindle-sim.
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game_tree.h"
#include "test_support.h"

namespace {

struct ProgramRun {
    int status = -1;
    nlohmann::json out;
};

ProgramRun Program(const std::string& program, const std::string& arguments) {
    ProgramRun run;
    FILE* pipe = popen((program + " " + arguments + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return run;
    std::string text;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
    run.status = pclose(pipe);
    run.out = nlohmann::json::parse(text, nullptr, false);
    return run;
}

// A level of the fixture kinds: rows 0 and 1 closed but for the door above column 6,
// then the rows given, walled to 14. Cells: # wall, , floor, w water, then layer 1: C
// chest, H heart, h heart with one shot, b button, X block, s a still monster, z a
// hunter asleep until the chest opens.
std::string Level(const std::string& header, const std::vector<std::string>& rows) {
    std::string ground = "######D######\n######D######\n", things = ".............\n.............\n";
    for (std::size_t r = 0; r < 12; ++r) {
        const std::string row = r < rows.size() ? rows[r] : "#############";
        std::string g, t;
        for (char c : row) {
            const bool floorHere = c != '#' && c != 'w';
            g += floorHere ? ',' : c;
            t += floorHere && c != ',' ? c : '.';
        }
        ground += g + "\n";
        things += t + "\n";
    }
    std::string monsters, layer1;
    for (char c : things) {
        monsters += c == 's' || c == 'z' ? c : c == '\n' ? '\n' : '.';
        layer1 += c == 's' || c == 'z' ? '.' : c;
    }
    return "[level]\n" + header +
           "\n[legend]\n# = wall\n, = floor\nw = water\nD = door\nC = chest\nH = heart\nh = heart shots=1\n"
           "b = button\nX = block\ns = monster still dir=down\nz = monster drowsy dir=down\n[layer 0]\n" +
           ground + "[layer 1]\n" + layer1 + "[monsters]\n" + monsters;
}

const char* const Plain = "powerUpHearts = 0\npowerUpKind = hammer\nstart = 6 12";
const char* const Bridge = "powerUpHearts = 1\npowerUpKind = bridge\nstart = 6 12";

// Column 6 from row 2 down to the start in row 12, with these cells in it by row.
std::vector<std::string> Corridor(const std::vector<std::pair<int, char>>& cells) {
    std::vector<std::string> rows(11, "######,######");
    for (const auto& [row, c] : cells) rows[static_cast<std::size_t>(row - 2)][6] = c;
    return rows;
}

class SolveTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        tree = new std::string(MakeWorkDir("solve_tree"));
        WriteGameTree(*tree);
        // Straight up the corridor over the chest: 174 play frames.
        CompileLevelText(*tree, "walk", Level(Plain, Corridor({{4, 'C'}})));
        // Two buttons, one block: the block pushed two cells left onto the far one, the
        // hero on the near one, then up through the chest.
        std::vector<std::string> room(6, "######,######");
        room[2] = "######C######";
        room.push_back("#,,,,bbX,,,,#");
        CompileLevelText(*tree, "push", Level("powerUpHearts = 0\npowerUpKind = hammer\nstart = 9 8", room));
        // A monster in the corridor: frozen with the heart's one shot and pushed ahead.
        CompileLevelText(*tree, "freeze", Level(Plain, Corridor({{4, 'C'}, {7, 's'}, {11, 'h'}})));
        // Water across the corridor: the heart gives the bridge.
        CompileLevelText(*tree, "bridge", Level(Bridge, Corridor({{4, 'C'}, {7, 'w'}, {11, 'H'}})));
        // The same water with no power-up: there is no way to the door.
        CompileLevelText(*tree, "nowin", Level(Plain, Corridor({{4, 'C'}, {7, 'w'}, {11, 'H'}})));
        // The same, with a hunter asleep in a niche beside the corridor: it never
        // wakes, so how long it has slept must not make every step a new state.
        std::vector<std::string> niche = Corridor({{4, 'C'}, {7, 'w'}, {11, 'H'}});
        niche[8][5] = 'z';
        CompileLevelText(*tree, "asleep", Level(Plain, niche));
    }
    static void TearDownTestSuite() {
        delete tree;
        tree = nullptr;
    }
    static ProgramRun Solve(const std::string& arguments) {
        return Program(ZINDLE_SOLVE, "--data " + *tree + " --check-seeds 2 --jobs 2 --timer-grain 1 " + arguments);
    }
    static ProgramRun Sim(const std::string& map, const std::string& script) {
        return Program(ZINDLE_SIM, "--data " + *tree + " --map " + map + " --input '" + script + "'");
    }
    static std::string* tree;
};
std::string* SolveTest::tree = nullptr;

bool Uses(const nlohmann::json& ideas, const std::string& idea) {
    for (const auto& i : ideas) {
        if (i == idea) return true;
    }
    return false;
}

TEST_F(SolveTest, FindsExactlyTheShortestWinAndItsIdeas) {
    struct Case {
        const char* map;
        long steps;  // by hand: the play frames up to the one that wins
        std::vector<std::string> ideas;
    };
    const Case cases[] = {
        {"walk.map", 174, {}},
        {"push.map", 158, {"crate", "button"}},
        {"freeze.map", 174, {"shoot", "freeze:still", "push:still"}},
        {"bridge.map", 175, {"bridge"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        const ProgramRun run = Solve("--map " + std::string(c.map) + " --weight 1");
        ASSERT_EQ(run.status, 0);
        ASSERT_EQ(run.out["result"], "won") << run.out.dump(1);
        EXPECT_TRUE(run.out["complete"]);
        EXPECT_TRUE(run.out["verified"]);
        EXPECT_EQ(run.out["steps"], c.steps) << run.out["script"];
        EXPECT_EQ(run.out["seeds"]["won"], 2);
        for (const std::string& idea : c.ideas) EXPECT_TRUE(Uses(run.out["ideas"], idea)) << idea;
        const ProgramRun sim = Sim(c.map, run.out["script"]);
        EXPECT_EQ(sim.out["result"], "won") << run.out["script"];
    }
}

TEST_F(SolveTest, SaysThereIsNoWinWhenItHasTriedEverything) {
    struct Case {
        const char* map;
        const char* forbid;
    };
    // Without its needed idea a level is as good as one with no win.
    const Case cases[] = {
        {"nowin.map", ""},
        {"bridge.map", "--forbid bridge"},
        {"push.map", "--forbid crate"},
        {"freeze.map", "--forbid still"},
        {"freeze.map", "--forbid freeze:STILL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.map) + " " + c.forbid);
        const ProgramRun run = Solve("--map " + std::string(c.map) + " " + c.forbid + " --nodes 500000");
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(run.out["result"], "no win") << run.out.dump(1);
        EXPECT_TRUE(run.out["complete"]);
    }
}

TEST_F(SolveTest, ASleepingHunterDoesNotKeepTheSearchFromEnding) {
    const ProgramRun run = Solve("--map asleep.map --nodes 200000");
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.out["result"], "no win") << run.out.dump(1);
    EXPECT_TRUE(run.out["complete"]) << run.out.dump(1);
}

TEST_F(SolveTest, ForbiddingWhatAWinDoesNotUseChangesNothing) {
    const ProgramRun run = Solve("--map walk.map --forbid shoot --forbid hammer --forbid freeze:still");
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.out["result"], "won");
    EXPECT_EQ(run.out["steps"], 174);
}

TEST_F(SolveTest, AStepLimitBelowTheShortestWinLeavesNone) {
    const ProgramRun under = Solve("--map walk.map --max-steps 173");
    EXPECT_EQ(under.out["result"], "no win");
    EXPECT_TRUE(under.out["complete"]);
    const ProgramRun at = Solve("--map walk.map --max-steps 174");
    EXPECT_EQ(at.out["result"], "won");
}

TEST_F(SolveTest, SearchesSeveralLevelsAtOnceAndReportsThemInOrder) {
    const ProgramRun run = Solve("--map bridge.map --map walk.map --map nowin.map");
    ASSERT_EQ(run.status, 0);
    ASSERT_TRUE(run.out.is_array()) << run.out.dump(1);
    ASSERT_EQ(run.out.size(), 3u);
    EXPECT_EQ(run.out[0]["map"], "bridge.map");
    EXPECT_EQ(run.out[1]["steps"], 174);
    EXPECT_EQ(run.out[2]["result"], "no win");
}

TEST_F(SolveTest, ReplaysAScriptForItsIdeas) {
    const ProgramRun run = Solve("--map bridge.map --ideas-of 'U65 S U110'");
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.out["result"], "won");
    EXPECT_EQ(run.out["steps"], 175);
    EXPECT_TRUE(Uses(run.out["ideas"], "bridge"));
    EXPECT_EQ(Solve("--map bridge.map --ideas-of 'U65 U110'").out["result"], "not won");
}

TEST_F(SolveTest, RefusesWhatItCannotSearch) {
    EXPECT_NE(Solve("--map walk.map --forbid teleport").status, 0);
    EXPECT_NE(Solve("").status, 0);
    EXPECT_NE(Solve("--map walk.map --weight 0.5").status, 0);
    const ProgramRun missing = Solve("--map nowhere.map");
    EXPECT_EQ(missing.out["result"], "error");
    const ProgramRun boss = Solve("--map level11-1.map");
    EXPECT_EQ(boss.out["result"], "error");
}

}  // namespace
