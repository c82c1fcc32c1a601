// builder_test.cpp - the content builder's checks: every broken source fails the
// build naming its file and line.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <set>
#include <string>

#include "builder.h"
#include "definitions.h"
#include "maps.h"
#include "source_text.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// The fixture kinds, compiled into a fresh tree whose pictures all exist.
class BuilderTest : public ::testing::Test {
protected:
    // Scans the fixture definitions for words ending in .png and writes a one-byte file under the
    // same name in the output folder before compiling them. Without those files the picture check
    // would reject the definitions, since no picture is built here. The assertion stops a test at
    // once if the fixture kinds fail, because the level tests resolve their legends through this
    // table.
    void SetUp() override {
        dir = MakeWorkDir("builder");
        context.assets = fs::path(ZINDLE_FIXTURE_DIR) / "content";
        context.out = dir + "out";
        for (const char* folder : {"tiles", "monsters"}) {
            for (const auto& entry : fs::directory_iterator(context.assets / folder)) {
                const std::vector<std::uint8_t> bytes = ReadBytes(entry.path().string());
                for (const std::string& word : SplitWords(std::string(bytes.begin(), bytes.end()))) {
                    if (!word.ends_with(".png")) continue;
                    fs::create_directories(context.out / folder);
                    // The single zero byte is no real image; what the definitions need is a file
                    // of that name in the folder of their own sort, tiles or monsters.
                    WriteBytes((context.out / folder / word).string(), {0});
                }
            }
        }
        ASSERT_TRUE(CompileDefinitions(context, table)) << ::testing::PrintToString(context.messages);
    }

    // Compiles a level source of the given text; returns the messages it caused.
    std::vector<std::string> Compile(const std::string& text, LevelSource& level) {
        // The name is appended to dir as plain text, and the broken-source test builds its
        // expected message prefix the same way, so the two must stay in step.
        const std::string path = dir + "test.level";
        WriteBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
        // Messages and the error count are reset together, so a second call in one test reports on
        // its own source alone. The return value is a copy, which a later call leaves untouched.
        context.messages.clear();
        context.errors = 0;
        CompileLevelSource(context, path, table, level);
        return context.messages;
    }

    // The context and table stay in use after SetUp: level compiles share both, while the
    // definition tests borrow just the output folder, for its pictures.
    std::string dir;
    BuildContext context;
    DefinitionTable table;
};

std::string Level(const std::string& legend, const std::string& layer0, const std::string& monsters = "",
                  const std::string& header = "powerUpHearts = 1\npowerUpKind = bridge\nstart = 6 12\n") {
    std::string text = "[level]\n" + header + "[legend]\n# = wall\n, = floor\nD = door\n" + legend + "[layer 0]\n" + layer0;
    if (!monsters.empty()) text += "[monsters]\n" + monsters;
    return text;
}

// Gives 14 rows of 13 cells: two from top, the row under test, then eleven walled floor rows. A
// custom top must hold two full lines, each with its newline, to keep row 2 in its place.
std::string Rows(const std::string& row2, const std::string& top = "######D######\n#############\n") {
    std::string rows = top + row2 + "\n";
    for (int i = 3; i < 14; ++i) rows += "#,,,,,,,,,,,#\n";
    return rows;
}

// The same 14 rows with '.' for an empty cell. It also serves as a tile layer, as in the rock case
// below.
std::string EmptyMonsters(const std::string& row2) {
    std::string rows = ".............\n.............\n" + row2 + "\n";
    for (int i = 3; i < 14; ++i) rows += ".............\n";
    return rows;
}

TEST_F(BuilderTest, AGoodSourceCompilesWithItsScripts) {
    LevelSource level;
    const auto messages = Compile(Level("H = heart shots=2\ns = monster still dir=up\n", Rows("#,H,,,,,,,,,#"),
                                        EmptyMonsters("..s..........")) +
                                      "[solution]\nR8 S\n. 20 U4\n[wrong too-slow]\n. 400\n",
                                  level);
    EXPECT_TRUE(messages.empty()) << ::testing::PrintToString(messages);
    EXPECT_EQ(level.map.size(), 2928u + 4 + 4);
    // The two script lines come out joined by a single space, with the counts kept as written and
    // not expanded.
    EXPECT_EQ(level.solution.text, "R8 S . 20 U4");
    ASSERT_EQ(level.wrongs.size(), 1u);
    EXPECT_EQ(level.wrongs[0].name, "too-slow");
    EXPECT_EQ(level.wrongs[0].text, ". 400");
}

// The level book counts a level's ideas from the kinds that stand in its cells, not
// from what its legend offers, and from the shots and the power-up it gives.
TEST_F(BuilderTest, ALevelIsMadeOfTheKindsInItsCells) {
    LevelSource level;
    const std::string legend = "H = heart shots=2\nh = heart\nI = ice\ns = monster still dir=up\nm = monster blob\n";
    // The blob and the ice are offered by the legend but placed nowhere, so neither is expected
    // among the kinds. H and h are both hearts and count as one kind; H brings 2 shots and the two
    // plain hearts add none, giving 2.
    auto messages = Compile(Level(legend, Rows("#,H,h,,,h,,,#"), EmptyMonsters("..s..........")), level);
    ASSERT_TRUE(messages.empty()) << ::testing::PrintToString(messages);
    EXPECT_EQ(level.kinds, (std::set<std::string>{"wall", "floor", "door", "heart", "still"}));
    EXPECT_EQ(level.heartShots, 2);
    EXPECT_EQ(level.powerUpHearts, 1);
    EXPECT_EQ(level.powerUpKind, "bridge");

    // Compiles into the same LevelSource on purpose: the still monster and the 2 shots of the
    // first source must be gone, not added to.
    messages = Compile(Level(legend, Rows("#,h,,,,,,,,I#"), "", "powerUpHearts = 0\npowerUpKind = hammer\nstart = 6 12\n"),
                       level);
    ASSERT_TRUE(messages.empty()) << ::testing::PrintToString(messages);
    EXPECT_EQ(level.kinds, (std::set<std::string>{"wall", "floor", "door", "heart", "ice"}));
    EXPECT_EQ(level.heartShots, 0);
    EXPECT_EQ(level.powerUpHearts, 0);
    EXPECT_EQ(level.powerUpKind, "hammer");
}

TEST_F(BuilderTest, BrokenSourcesNameTheirFileAndLine) {
    const struct {
        const char* what;
        std::string text;
        int line;
        const char* message;
    } cases[] = {
        {"unknown tile", Level("X = lava\n", Rows("#,,,,,,,,,,,#")), 9, "no tile kind 'lava'"},
        {"shots on a wall", Level("X = wall shots=1\n", Rows("#,,,,,,,,,,,#")), 9, "only a heart"},
        {"shots on a pushable heart", Level("X = heartblock shots=1\n", Rows("#,,,,,,,,,,,#")), 9, "only a heart"},
        {"a character not in the legend", Level("", Rows("#,,,Q,,,,,,,#")), 12, "'Q' is not in the legend"},
        {"a short row", Level("", Rows("#,,,,,,,,,,#")), 12, "13 cells"},
        {"the start off the grid", Level("", Rows("#,,,,,,,,,,,#"), "", "powerUpHearts = 1\npowerUpKind = bridge\nstart = 13 2\n"),
         4, "start is a column"},
        {"a bad power-up", Level("", Rows("#,,,,,,,,,,,#"), "", "powerUpHearts = 1\npowerUpKind = sword\nstart = 6 12\n"),
         3, "bridge or hammer"},
        {"walkable at the top", Level("", Rows("#,,,,,,,,,,,#", "######D######\n#,###########\n")), 11,
         "walkable at the top"},
        {"a directed monster without a facing", Level("s = monster still\n", Rows("#,,,,,,,,,,,#")), 9,
         "needs a dir"},
        {"a facing for an undirected monster", Level("o = monster blob dir=up\n", Rows("#,,,,,,,,,,,#")), 9,
         "does not fit"},
        {"a patrol without an axis", Level("p = monster patrol dir=up\n", Rows("#,,,,,,,,,,,#")), 9,
         "needs an axis"},
        {"a monster in a tile layer", Level("s = monster still dir=up\n", Rows("#,s,,,,,,,,,#")), 13,
         "is a monster in a tile layer"},
        {"a tile standing on a wall",
         Level("r = rock\n", Rows("#,,,,,,,,,,,#")) + "[layer 2]\n" + EmptyMonsters("....r.......r"), 28,
         "cell (12, 2) of layer 2: rock stands on the wall tile wall"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LevelSource level;
        const auto messages = Compile(c.text, level);
        ASSERT_FALSE(messages.empty());
        const std::string expected = dir + "test.level:" + std::to_string(c.line) + ": error: ";
        EXPECT_EQ(messages[0].rfind(expected, 0), 0u) << messages[0];
        EXPECT_NE(messages[0].find(c.message), std::string::npos) << messages[0];
    }
}

TEST_F(BuilderTest, BrokenDefinitionsFailTheBuild) {
    const struct {
        const char* what;
        const char* text;
        int line;
        const char* message;
    } cases[] = {
        {"a missing field", "id = 5\nkind = 1\n", 2, "missing field"},
        {"a flag that is not 0 or 1",
         "id = 5\nkind = 1\npassable = 2\nwalkSpeed = 2\nice = 0\npushable = 0\nsmashable = 0\nblocksStare = 0\n"
         "blocksShots = 0\nopacity = 100\nframeDelay = 0\nframes = floor.png\n",
         3, "'passable' must be"},
        {"a picture that was not built",
         "id = 5\nkind = 1\npassable = 1\nwalkSpeed = 2\nice = 0\npushable = 0\nsmashable = 0\nblocksStare = 0\n"
         "blocksShots = 0\nopacity = 100\nframeDelay = 0\nframes = nowhere.png\n",
         12, "no picture 'tiles/nowhere.png'"},
        {"an unknown field", "id = 5\ncolour = red\n", 2, "unknown field 'colour'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BuildContext broken;
        broken.assets = dir + "assets";
        // Borrows the pictures SetUp wrote, so floor.png is found and nowhere.png is the one that
        // is not.
        broken.out = context.out;
        fs::remove_all(broken.assets);
        fs::create_directories(broken.assets / "tiles");
        WriteBytes((broken.assets / "tiles" / "bad.tile").string(), std::vector<std::uint8_t>(c.text, c.text + strlen(c.text)));
        DefinitionTable t;
        EXPECT_FALSE(CompileDefinitions(broken, t));
        ASSERT_FALSE(broken.messages.empty());
        const std::string expected = (broken.assets / "tiles" / "bad.tile").string() + ":" + std::to_string(c.line) + ":";
        bool found = false;
        for (const std::string& m : broken.messages) {
            // Looks through the messages instead of taking the first, since one definition can
            // break several rules: the unknown-field case also lacks most of the fields a tile
            // needs.
            found = found || (m.rfind(expected, 0) == 0 && m.find(c.message) != std::string::npos);
        }
        EXPECT_TRUE(found) << ::testing::PrintToString(broken.messages);
    }
}

TEST_F(BuilderTest, TwoKindsWithOneIdFailTheBuild) {
    BuildContext twice;
    twice.assets = dir + "assets";
    twice.out = context.out;
    fs::create_directories(twice.assets / "tiles");
    const std::string tile =
        "id = 5\nkind = 1\npassable = 1\nwalkSpeed = 2\nice = 0\npushable = 0\nsmashable = 0\nblocksStare = 0\n"
        "blocksShots = 0\nopacity = 100\nframeDelay = 0\nframes = floor.png\n";
    // Both files hold the same text and differ in name alone, so the shared id is the one thing
    // wrong.
    for (const char* name : {"first.tile", "second.tile"}) {
        WriteBytes((twice.assets / "tiles" / name).string(), std::vector<std::uint8_t>(tile.begin(), tile.end()));
    }
    DefinitionTable t;
    EXPECT_FALSE(CompileDefinitions(twice, t));
    // Exactly one message is allowed, so the clash must be reported once, not for both files. It
    // is expected against second.tile, on its id line, and names the earlier holder without its
    // extension; the result therefore depends on first.tile being taken in first.
    ASSERT_EQ(twice.messages.size(), 1u);
    EXPECT_NE(twice.messages[0].find("second.tile:1: error: id 5 is also the id of 'first'"), std::string::npos)
        << twice.messages[0];
}

}  // namespace
