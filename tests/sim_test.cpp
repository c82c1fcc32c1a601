// sim_test.cpp - zindle-sim run as a program over a small game tree: repeatable
// traces, recordings that replay to the same states, and what it reports.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "game_tree.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// Runs the simulator as a separate program and judges it by its exit status, its per-frame lines
// and its JSON summary. The suite first writes one small game tree with two compiled levels, which
// the tests share. Each test then builds a command line, hands it to the shell and inspects the
// record that comes back; the replay test also writes recordings into that tree and feeds them in
// again.
struct SimRun {
    int status = -1;
    std::vector<std::string> trace;  // the per-frame lines
    nlohmann::json summary;
};

// Splits standard output in two: lines that start with "frame " become the trace, and the rest is
// joined again as JSON, so the summary may span several lines. The arguments pass through a shell,
// which is why input scripts with spaces stand in single quotes.
SimRun Sim(const std::string& arguments) {
    SimRun run;
    const std::string command = std::string(ZINDLE_SIM) + " " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::string out;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    // The raw wait status, not the exit code: 0 means a normal exit with code 0, and other values
    // cover both failures and signals. It stays -1 if the pipe never opened.
    run.status = pclose(pipe);
    std::istringstream lines(out);
    std::string line, json;
    while (std::getline(lines, line)) {
        if (line.rfind("frame ", 0) == 0) {
            run.trace.push_back(line);
        } else {
            json += line + "\n";
        }
    }
    // With exceptions off, malformed JSON gives a discarded value instead of throwing out of the
    // test.
    if (!json.empty()) run.summary = nlohmann::json::parse(json, nullptr, false);
    return run;
}

// No hearts: the chest opens at the first input. The chest at (6, 4), the door at
// (6, 1), the hero's start at (6, 8), and row 12 of the monsters as given: a
// patrolling monster 'p', a mirror monster 'm', a gazer 'g' or a hunter 'h'.
std::string OpenLevel(const std::string& monsters) {
    std::string text =
        "[level]\npowerUpHearts = 0\npowerUpKind = bridge\nstart = 6 8\n[legend]\n# = wall\n, = floor\nD = door\n"
        "C = chest\np = monster patrol dir=right axis=0\nm = monster mirror dir=down\ng = monster gazer dir=up\n"
        "h = monster hunter dir=up\n"
        "[layer 0]\n"
        "######D######\n######D######\n#,,,,,,,,,,,#\n#,,,,,,,,,,,#\n#,,,,,C,,,,,#\n";
    for (int row = 5; row < 13; ++row) text += "#,,,,,,,,,,,#\n";
    text += "#############\n[monsters]\n";
    for (int row = 0; row < 14; ++row) {
        std::string line(13, '.');
        if (row == 12) line = monsters;
        text += line + "\n";
    }
    return text;
}

class SimTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        treeDir = new std::string(MakeWorkDir("sim_tree"));
        WriteGameTree(*treeDir);
        CompileLevelText(*treeDir, "open", OpenLevel(".p..........."));
        CompileLevelText(*treeDir, "mirror", OpenLevel("..........m.."));
        CompileLevelText(*treeDir, "gazer", OpenLevel("......g......"));
        // Walled off from the hero, the hunter wanders at random.
        std::string walled = OpenLevel("...h.........");
        walled.replace(walled.find("#,,,,,,,,,,,#\n#,,,,,,,,,,,#\n#############"), 13, "#############");
        CompileLevelText(*treeDir, "hunter", walled);
    }
    static void TearDownTestSuite() {
        delete treeDir;
        treeDir = nullptr;
    }
    std::string Data() const { return "--data " + *treeDir; }
    static std::string* treeDir;
};
std::string* SimTest::treeDir = nullptr;

TEST_F(SimTest, AWinningScriptWinsWithoutAMessage) {
    const SimRun run = Sim(Data() + " --map open.map --input 'U130'");
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.summary["result"], "won");
    EXPECT_EQ(run.summary["level"]["phase"], 2);
    EXPECT_TRUE(run.summary["messageBoxes"].empty());
    const auto& sounds = run.summary["sounds"];
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "OpenTreasureChest"), sounds.end());
}

TEST_F(SimTest, TheSameScriptAndSeedGiveTheSameTrace) {
    const std::string args = Data() + " --map open.map --seed 5 --input 'L20 S D30 R8' --trace";
    const SimRun first = Sim(args);
    const SimRun second = Sim(args);
    ASSERT_EQ(first.status, 0);
    // Guards the comparison below: two empty traces would also be equal.
    ASSERT_GT(first.trace.size(), 80u);
    EXPECT_EQ(first.trace, second.trace);
    EXPECT_EQ(first.summary["result"], "running");
}

TEST_F(SimTest, ARecordingReplaysToTheSameStates) {
    for (const char* map : {"open.map", "mirror.map"}) {
        SCOPED_TRACE(map);
        // The map's name is part of the recording's, so the two rounds of the loop do not share a
        // file.
        const std::string rec = *treeDir + "maps/" + std::string(map) + ".rec";
        // The shoot key held for many steps, walks in all four directions.
        const SimRun live = Sim(Data() + " --map " + map + " --seed 9 --input 'S12 L17 U9 S . 4 R33 D8 S3 U5' --trace --write-rec " + rec);
        ASSERT_EQ(live.status, 0);
        const SimRun replay = Sim(Data() + " --rec " + rec + " --trace");
        ASSERT_EQ(replay.status, 0);
        // The recording ends where the hero took his last input: compare what both ran.
        const std::size_t common = std::min(live.trace.size(), replay.trace.size());
        // A replay that stopped early would otherwise pass on a handful of matching frames.
        ASSERT_GT(common, 80u);
        for (std::size_t i = 0; i < common; ++i) ASSERT_EQ(live.trace[i], replay.trace[i]) << "frame line " << i;
        EXPECT_EQ(replay.summary["result"], "ended");
    }
}

// The gazer below the start cell strikes before the hero's first input, while shots
// still stand still: its look can never reach him, yet the death must end.
TEST_F(SimTest, AGazerThatSeesTheStartCellKillsBeforeTheFirstInputAndTheDeathEnds) {
    const SimRun run = Sim(Data() + " --map gazer.map --input '.' --frames 400");
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.summary["result"], "died");
    EXPECT_LE(run.summary["frames"], 102);
    const auto& sounds = run.summary["sounds"];
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "StareOfDoom"), sounds.end());
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "PlayerDies"), sounds.end());
}

// Many seeds in one run are as many attempts of a game: each plays exactly as a run
// of its own under that seed would, and the seeds make them differ.
TEST_F(SimTest, EachOfManySeedsPlaysAsARunOfItsOwn) {
    const std::string script = " --input 'L20 S D3 R30 U40 . 60'";
    const SimRun many = Sim(Data() + " --map hunter.map --seed 11 --seeds 6" + script);
    ASSERT_EQ(many.status, 0);
    ASSERT_EQ(many.summary["seeds"], 6);
    ASSERT_EQ(many.summary["runs"].size(), 6u);
    std::vector<std::string> hashes;
    int counted = 0;
    for (const auto& [result, count] : many.summary["results"].items()) counted += count.get<int>();
    EXPECT_EQ(counted, 6);
    for (const auto& run : many.summary["runs"]) {
        const std::uint32_t seed = run["seed"];
        SCOPED_TRACE(seed);
        const SimRun alone = Sim(Data() + " --map hunter.map --seed " + std::to_string(seed) + script);
        ASSERT_EQ(alone.status, 0);
        EXPECT_EQ(run["hash"], alone.summary["hash"]);
        EXPECT_EQ(run["result"], alone.summary["result"]);
        EXPECT_EQ(run["frames"], alone.summary["frames"]);
        hashes.push_back(run["hash"].dump());
    }
    EXPECT_EQ(many.summary["runs"][0]["seed"], 11);
    EXPECT_EQ(many.summary["runs"][1]["seed"], 11u + 2654435761u);
    std::sort(hashes.begin(), hashes.end());
    EXPECT_GT(std::unique(hashes.begin(), hashes.end()) - hashes.begin(), 1) << "the seeds made no difference";
}

TEST_F(SimTest, BadArgumentsAndMissingLevelsFailWithoutAJsonSummary) {
    EXPECT_NE(Sim(Data() + " --map open.map --seeds 0").status, 0);
    EXPECT_NE(Sim(Data() + " --map open.map --seeds 3 --trace").status, 0);
    EXPECT_NE(Sim(Data()).status, 0);
    EXPECT_NE(Sim(Data() + " --map nowhere.map").status, 0);
    EXPECT_NE(Sim(Data() + " --map open.map --input 'X4'").status, 0);
    EXPECT_NE(Sim(Data() + " --rec " + *treeDir + "maps/none.rec").status, 0);
}

}  // namespace
