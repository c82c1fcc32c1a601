// play_state_test.cpp - a saved state of play put back: play goes on from it exactly
// as it went on from the state it was saved from, and a state of another level is
// refused.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/random.h"
#include "game_tree.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "play/hero.h"
#include "play/play_frame.h"
#include "play/play_state.h"
#include "world/level.h"
#include "world/level_construction.h"

namespace {

// The hero's part of the room below the fence holds a block to push, hearts with shots
// and a still monster to freeze; a stalker follows him from the far corner; a
// hunter, a patrol and an awake spitter move behind the fence.
const char* const Busy =
    "[level]\npowerUpHearts = 2\npowerUpKind = bridge\nstart = 6 11\n"
    "[legend]\n# = wall\n, = floor\nD = door\nC = chest\nh = heart shots=2\nF = fence\nw = water\nB = block\n"
    "u = monster hunter dir=down\nk = monster stalker dir=up\np = monster patrol dir=right axis=0\n"
    "x = monster spitter dir=right\ns = monster still dir=down\n"
    "[layer 0]\n######D######\n######D######\n#,,,,,,,,,,,#\n#,,,,,,,,,,,#\n#FFFFFFFFFFF#\n#,,,,,,,,,,,#\n"
    "#,,,,,,,,,,w#\n#,,,,,,,,,,w#\n#,,,,,,,,,,,#\n#,,,,,,,,,,,#\n#,,,,,,,,,,,#\n#,,,,,,,,,,,#\n#,,,,,,,,,,,#\n"
    "#############\n"
    "[layer 1]\n.............\n.............\n.............\n.............\n.............\n.............\n"
    ".............\n.............\n....B........\n..h.....h....\n.............\n.............\n.............\n"
    ".............\n"
    "[monsters]\n.............\n.............\n.x.u.........\n.......p.....\n.............\n"
    "......s......\n.............\n.............\n.............\n.............\n.............\n"
    ".............\n...........k.\n.............\n";

class SavedPlayTest : public StartedGameTest {
protected:
    void Start(const std::string& name, const std::string& text) {
        ASSERT_TRUE(LoadMap(CompileLevelText(dir, name, text)));
        ResetPlayer();
        ResetPlayFrame();
        SeedRandom(7);
        for (int i = 0; i < 200 && Play.state != PlayPlaying; ++i) Frame(0);
        ASSERT_EQ(Play.state, PlayPlaying);
    }

    // One play frame with the key of step n of a fixed walk held (0: none): up beside
    // the block and push it, the two hearts, the still monster frozen and sent flying,
    // then round the room.
    static void Frame(int n) {
        static const std::pair<int, int> walk[] = {{200, 48}, {203, 48}, {208, 16}, {203, 16}, {205, 96},
                                                   {203, 32}, {200, 16}, {57, 2},   {0, 30},   {57, 2},
                                                   {0, 20},   {205, 150}, {208, 300}};
        int key = 0;
        int left = n - 1;
        for (const auto& [k, frames] : walk) {
            if (n > 0 && left >= 0 && left < frames) key = k;
            left -= frames;
        }
        for (int k : {200, 208, 203, 205, 57}) KeyboardEvent(k, k == key);
        AdvanceClock(16);
        PlayFrame(false);
    }
};

TEST_F(SavedPlayTest, PlayGoesOnFromARestoredStateAsItDidFromTheSavedOne) {
    Start("busy", Busy);
    SavedPlay saved;
    saved.TakeBase();
    constexpr int Frames = 900;
    const std::vector<int> marks = {1, 97, 250, 431, 600, 777};
    std::vector<std::vector<std::int32_t>> at(marks.size());
    std::vector<std::int32_t> end;
    std::size_t next = 0;
    for (int n = 1; n <= Frames; ++n) {
        if (next < marks.size() && marks[next] == n) saved.Save(at[next++]);
        Frame(n);
    }
    saved.Save(end);
    for (std::size_t i = 0; i < marks.size(); ++i) {
        SCOPED_TRACE(marks[i]);
        ASSERT_TRUE(saved.Restore(at[i].data(), at[i].size()));
        for (int n = marks[i]; n <= Frames; ++n) Frame(n);
        std::vector<std::int32_t> again;
        saved.Save(again);
        EXPECT_EQ(again, end);
    }
    // The walk went through what the state is made of.
    EXPECT_GT(Level.heartsTaken, 0);
    EXPECT_NE(Level.blocks.front().x, 4 * CellSize);
}

TEST_F(SavedPlayTest, RefusesAStateOfAnotherLevelOrCutShort) {
    Start("busy", Busy);
    SavedPlay busy;
    busy.TakeBase();
    std::vector<std::int32_t> words;
    busy.Save(words);
    EXPECT_FALSE(busy.Restore(words.data(), words.size() - 1));
    std::vector<std::int32_t> longer = words;
    longer.push_back(0);
    EXPECT_FALSE(busy.Restore(longer.data(), longer.size()));
    EXPECT_TRUE(busy.Restore(words.data(), words.size()));

    std::string open = "[level]\npowerUpHearts = 0\npowerUpKind = bridge\nstart = 6 11\n[legend]\n# = wall\n"
                       ", = floor\nD = door\n[layer 0]\n######D######\n######D######\n";
    for (int row = 2; row < 13; ++row) open += "#,,,,,,,,,,,#\n";
    Start("empty", open + "#############\n");
    SavedPlay empty;
    empty.TakeBase();
    EXPECT_FALSE(empty.Restore(words.data(), words.size()));
}

}  // namespace
