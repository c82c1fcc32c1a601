// solution_measures_test.cpp - the measures of a solution on tiny levels whose figures
// are known by hand: steps with input and decisions count what the hero does, never
// how the script spells it, and the ideas a run uses come with the book's names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_tree.h"
#include "input_script.h"
#include "level_facts.h"
#include "solution_measures.h"

namespace {

// A level of the fixture kinds: rows 0 and 1 closed but for the door above column 6,
// then the rows given (row 2 first), walled to 14. Ground: # wall, , floor, i ice,
// m sand; on it: C chest, h a heart with one shot, b button, X block, s a still
// monster, n a mirror monster (each on floor but the mirror, which keeps the ground
// under it).
std::string Level(const std::string& start, const std::vector<std::string>& rows) {
    std::string ground = "######D######\n######D######\n", things = ".............\n.............\n";
    std::string monsters = things;
    for (std::size_t r = 0; r < 12; ++r) {
        const std::string row = r < rows.size() ? rows[r] : "#############";
        for (char c : row) {
            const bool onFloor = c != '#' && c != 'i' && c != 'm' && c != 'n';
            ground += c == 'n' ? 'i' : onFloor ? ',' : c;
            things += onFloor && c != ',' && c != 's' ? c : '.';
            monsters += c == 's' || c == 'n' ? c : '.';
        }
        ground += "\n";
        things += "\n";
        monsters += "\n";
    }
    return "[level]\npowerUpHearts = 0\npowerUpKind = hammer\nstart = " + start +
           "\n[legend]\n# = wall\n, = floor\ni = ice\nm = sand\nD = door\nC = chest\nh = heart shots=1\n"
           "b = button\nX = block\ns = monster still dir=down\nn = monster mirror dir=down\n[layer 0]\n" +
           ground + "[layer 1]\n" + things + "[monsters]\n" + monsters;
}

// Column 6 from row 2 down to the start in row 12, with these cells in it by row.
std::vector<std::string> Corridor(const std::vector<std::pair<int, char>>& cells) {
    std::vector<std::string> rows(11, "######,######");
    for (const auto& [row, c] : cells) rows[static_cast<std::size_t>(row - 2)][6] = c;
    return rows;
}

class SolutionMeasuresTest : public StartedGameTest {
protected:
    void SetUp() override {
        StartedGameTest::SetUp();
        // Straight up the corridor over the chest and out through the door.
        CompileLevelText(dir, "walk", Level("6 12", Corridor({{4, 'C'}})));
        // From the start in the corner of a room: left, then up the corridor.
        std::vector<std::string> room = Corridor({{4, 'C'}});
        room[10] = "######,,,,,,#";
        CompileLevelText(dir, "turn", Level("11 12", room));
        // Ice from row 11 to the chest in row 3: half a cell of walk, then a slide
        // out through the door.
        std::vector<std::pair<int, char>> ice = {{3, 'C'}};
        for (int row = 4; row <= 11; ++row) ice.push_back({row, 'i'});
        CompileLevelText(dir, "ice", Level("6 12", Corridor(ice)));
        // The same corridor on sand: every walk takes twice the steps.
        std::vector<std::pair<int, char>> sand = {{4, 'C'}};
        for (int row = 5; row <= 12; ++row) sand.push_back({row, 'm'});
        CompileLevelText(dir, "sand", Level("6 12", Corridor(sand)));
        // Two buttons, one block: the block pushed two cells left onto the far one, the
        // hero on the near one, then up through the chest.
        std::vector<std::string> push(6, "######,######");
        push[2] = "######C######";
        push.push_back("#,,,,bbX,,,,#");
        CompileLevelText(dir, "push", Level("9 8", push));
        // The walk, with a mirror monster on an ice lane of its own beside it.
        std::vector<std::string> mirror = Corridor({{4, 'C'}});
        for (std::size_t r = 0; r < mirror.size(); ++r) mirror[r][3] = r == 5 ? 'n' : 'i';
        CompileLevelText(dir, "mirror", Level("6 12", mirror));
        // A monster in the corridor, frozen with the heart's one shot and pushed ahead.
        CompileLevelText(dir, "freeze", Level("6 12", Corridor({{4, 'C'}, {7, 's'}, {11, 'h'}})));
    }

    SolutionMeasures Measure(const std::string& map, const std::string& script) {
        std::vector<ScriptStep> steps;
        std::string error;
        EXPECT_TRUE(ParseScript(script, steps, error)) << error;
        return MeasureScript(map + ".map", steps, 0);
    }
};

// Each level played as a straight solution and as others that hold keys to no
// effect, wait, or turn back: only what the hero does changes the figures.
TEST_F(SolutionMeasuresTest, CountWhatTheHeroDoesOnInputNotHowTheScriptSpellsIt) {
    struct Case {
        const char* map;
        const char* script;
        long steps, inputSteps, turns, pushes, shots;
        std::vector<std::string> ideas;  // as the book names them
    };
    const Case cases[] = {
        // Every step of a walk is one with input; a key held against a wall or a wait
        // adds steps but neither input nor a decision; a step back and forth adds both.
        {"walk", "U174", 174, 174, 1, 0, 0, {}},
        {"walk", "L40 U174", 213, 174, 1, 0, 0, {}},
        {"walk", "U16 .50 U158", 223, 174, 1, 0, 0, {}},
        {"walk", "U16 .50 D1 .20 U174", 252, 174 + 16, 3, 0, 0, {}},
        {"turn", "L80 U174", 254, 254, 2, 0, 0, {}},
        // Half a cell's walk (8), a step onto the ice (2), the slide (none), then the
        // walk from the chest to the door (30): the key held through the slide is idle.
        {"ice", "U16 .100 U40", 145, 40, 1, 0, 0, {"ice"}},
        {"ice", "U300", 107, 40, 1, 0, 0, {"ice"}},
        {"sand", "U300", 286, 286, 1, 0, 0, {"sand"}},
        // One push however it is paused; the turn up is the second decision.
        {"push", "L48 U110", 158, 158, 2, 1, 0, {"crates pushed", "buttons"}},
        {"push", "L16 .20 L32 U110", 177, 158, 2, 1, 0, {"crates pushed", "buttons"}},
        // A shot fired on the move takes no step of its own; one fired standing, one.
        {"freeze", "U16 S U200", 174, 174, 1, 1, 1, {"magic shots", "still frozen", "still pushed"}},
        {"freeze", "U16 .40 S .40 U200", 254, 175, 1, 1, 1, {"magic shots", "still frozen", "still pushed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.map) + ": " + c.script);
        const SolutionMeasures m = Measure(c.map, c.script);
        EXPECT_EQ(m.error, "");
        EXPECT_TRUE(m.won);
        EXPECT_EQ(m.steps, c.steps);
        EXPECT_EQ(m.inputSteps, c.inputSteps);
        EXPECT_EQ(m.turns, c.turns);
        EXPECT_EQ(m.pushes, c.pushes);
        EXPECT_EQ(m.shots, c.shots);
        EXPECT_EQ(m.Decisions(), c.turns + c.pushes + c.shots);
        EXPECT_EQ(BookIdeas(m.ideas), c.ideas);
    }
}

// Ice is at work whoever slides on it: a mirror monster copying the hero's walk too.
TEST_F(SolutionMeasuresTest, AMirrorMonsterSlidingOnIceUsesTheIce) {
    const SolutionMeasures m = Measure("mirror", "U174");
    EXPECT_EQ(m.error, "");
    EXPECT_EQ(BookIdeas(m.ideas), (std::vector<std::string>{"ice"})) << m.steps;
}

TEST_F(SolutionMeasuresTest, AScriptThatDoesNotWinIsMeasuredToItsEnd) {
    const SolutionMeasures m = Measure("walk", "U100");
    EXPECT_FALSE(m.won);
    EXPECT_EQ(m.steps, 101);
    EXPECT_EQ(m.inputSteps, 100);
    const std::string error = Measure("nowhere", "U10").error;
    EXPECT_NE(error.find("nowhere.map could not be loaded"), std::string::npos) << error;
}

// The book groups a level's ideas: its own first, then each monster kind's.
TEST(BookIdeas, NamesAndGroupsTheIdeasOfARun) {
    EXPECT_EQ(BookIdeas({"shoot", "ice", "freeze:grimm", "freeze:slinky", "push:slinky", "press:grimm", "shove:grunk",
                         "fly:blob"}),
              (std::vector<std::string>{"magic shots", "ice", "Grimm frozen", "Grimm on a button", "Slinky frozen",
                                        "Slinky pushed", "Grunk shoves", "blob sent flying"}));
}

// The curve counts each rule and each monster kind once, however many things the
// solution does with it.
TEST(IdeaCount, CountsRulesAndMonsterKindsOnce) {
    EXPECT_EQ(IdeaCount({}), 0);
    EXPECT_EQ(IdeaCount({"freeze:slinky", "push:slinky", "float:slinky", "raft"}), 2);
    EXPECT_EQ(IdeaCount({"shoot", "ice", "freeze:grimm", "press:grimm", "shove:grunk", "mirror:nirrez"}), 5);
}

}  // namespace
