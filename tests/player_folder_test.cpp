// player_folder_test.cpp - a game in a folder the player may not write to, as an
// installed one is: a new player's save goes to the user's data folder, the game's
// folder is left as it was, and the next start lists the player. Run as an ordinary
// user (tests/as_player.sh): root may write anywhere.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "content/player_file.h"
#include "core/paths.h"
#include "game_tree.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "screens/save_slots.h"
#include "shell/game_modes.h"
#include "shell/main_loop.h"
#include "shell/start_up.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

constexpr int EnterKey = 28, BKey = 48, EKey = 18, AKey = 30, LeftShiftKey = 42;

// Every file below the folder with its bytes, and every folder.
std::map<std::string, std::vector<std::uint8_t>> Snapshot(const std::string& dir) {
    std::map<std::string, std::vector<std::uint8_t>> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const std::string name = entry.path().string().substr(dir.size());
        files[name] = entry.is_regular_file() ? ReadBytes(entry.path().string()) : std::vector<std::uint8_t>{};
    }
    return files;
}

// Takes the write permission away from the folder and everything in it, or gives it back.
void SetWritable(const std::string& dir, bool writable) {
    const fs::perm_options how = writable ? fs::perm_options::add : fs::perm_options::remove;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) fs::permissions(entry.path(), fs::perms::owner_write, how);
    fs::permissions(dir, fs::perms::owner_write, how);
}

int stepsRun = 0;

bool CountedStep() {
    ++stepsRun;
    return ModeStep();
}

class PlayerFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(::geteuid(), 0u) << "run this test as an ordinary user (tests/as_player.sh does): root may "
                                      "write to a read-only folder, so it would prove nothing";
        tree = MakeWorkDir("read_only_tree");
        fs::copy(FixtureTree(), tree, fs::copy_options::recursive);
        // The game folder already has a player: a new save folder starts from it.
        PlayerRecord ada;
        SetRecordField(ada.name, PlayerNameBytes, "Ada");
        SetRecordField(ada.level, PlayerLevelBytes, FirstLevel);
        std::vector<std::uint8_t> bytes(PlayerRecordSize);
        std::memcpy(bytes.data(), &ada, PlayerRecordSize);
        WriteBytes(tree + "player.dat", bytes);
        SetWritable(tree, false);
        data = MakeWorkDir("data");
        before = Snapshot(tree);
    }

    void TearDown() override {
        if (!tree.empty()) SetWritable(tree, true);
    }

    // A start of the game on the read-only tree, into the save slots.
    void StartToTheSaveSlots() {
        ResetHeadlessGame();
        setenv("XDG_DATA_HOME", data.c_str(), 1);
        SetProgramDirectory(tree);
        PlayerList.clear();
        CurrentPlayer = -1;
        ASSERT_TRUE(StartUp());
        Step();
        ASSERT_EQ(GameMode, ModeTitle);
        Tap(EnterKey);
        ASSERT_EQ(GameMode, ModeSaveSlots);
        Step();
    }

    // One step of the mode machine through the main loop.
    void Step() {
        const int before = stepsRun;
        while (stepsRun == before) ASSERT_TRUE(LoopPass(CountedStep));
    }

    void Tap(int code) {
        KeyboardEvent(code, true);
        Step();
        KeyboardEvent(code, false);
        Step();
    }

    void Stop() {
        ReleaseScreenImages();
        ShutDown();
    }

    std::string tree, data;
    std::map<std::string, std::vector<std::uint8_t>> before;
};

TEST_F(PlayerFolderTest, ANewPlayerIsSavedInTheUsersFolderAndListedAtTheNextStart) {
    ASSERT_NO_FATAL_FAILURE(StartToTheSaveSlots());
    EXPECT_EQ(SaveDirectory(), data + "zindle/");
    ASSERT_EQ(PlayerList.size(), 1u);
    EXPECT_EQ(PlayerName(PlayerList[0]), "Ada");

    Tap(EnterKey);  // "New Game"
    ASSERT_EQ(SlotStep, SlotNameEntry);
    KeyboardEvent(LeftShiftKey, true);
    Step();
    Tap(BKey);
    KeyboardEvent(LeftShiftKey, false);
    Step();
    Tap(EKey);
    Tap(AKey);
    Tap(EnterKey);
    ASSERT_EQ(SlotStep, SlotStory);
    Stop();

    struct stat info {};
    ASSERT_EQ(::stat((data + "zindle").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(ReadBytes(data + "zindle/player.dat").size(), 2 * PlayerRecordSize);
    EXPECT_TRUE(Snapshot(tree) == before) << "the game's folder changed";

    ASSERT_NO_FATAL_FAILURE(StartToTheSaveSlots());
    ASSERT_EQ(PlayerList.size(), 2u);
    EXPECT_EQ(PlayerName(PlayerList[0]), "Ada");
    EXPECT_EQ(PlayerName(PlayerList[1]), "Bea");
    Stop();
    EXPECT_TRUE(Snapshot(tree) == before) << "the game's folder changed";
}

}  // namespace
