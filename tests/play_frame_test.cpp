// play_frame_test.cpp - the play frame on the virtual clock: the fade-in, winning by
// the door and by both Shift keys, quitting, dying and its report, the chest during
// a death; and recorded demonstrations read from their bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/level_construction.h"
#include "game_tree.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "play/hero.h"
#include "play/level.h"
#include "play/play_frame.h"
#include "rec_file.h"
#include "shell/demo_playback.h"
#include "shell/game_modes.h"
#include "shell/options.h"
#include "shell/paths.h"
#include "shell/start_up.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

constexpr int KeyUp = 200, KeyRight = 205, KeyEscape = 1, KeyQ = 16, KeyR = 19, LeftShift = 42, RightShift = 54;

// Doors in the middle of rows 0 and 1, walls round a floor, a heart at (2, 3) and
// the chest at (10, 3).
std::string DoorLevel(const std::string& start = "6 6") {
    std::string text = "[level]\npowerUpHearts = 0\npowerUpKind = bridge\nstart = " + start +
                       "\n[legend]\n# = wall\n, = floor\nD = door\nH = heart\nC = chest\n[layer 0]\n"
                       "######D######\n######D######\n#,,,,,,,,,,,#\n#,H,,,,,,,C,#\n";
    for (int row = 4; row < 13; ++row) text += "#,,,,,,,,,,,#\n";
    return text + "#############\n";
}

class PlayFrameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        treeDir = new std::string(MakeWorkDir("play_tree"));
        WriteGameTree(*treeDir);
    }
    static void TearDownTestSuite() {
        delete treeDir;
        treeDir = nullptr;
    }
    void SetUp() override {
        ResetHeadlessGame();
        dir = MakeWorkDir("play");
        fs::copy(*treeDir, dir, fs::copy_options::recursive);
        SetProgramDirectory(dir);
        ReleaseGraphics();
        ASSERT_TRUE(StartUp());
        BossLevel = BossReached = false;
        BossPhase = 0;
        Replaying = false;
    }
    void TearDown() override { ShutDown(); }

    void Start(const std::string& text) {
        ASSERT_TRUE(LoadMap(CompileLevelText(dir, "test", text)));
        ResetPlayer();
        ResetPlayFrame();
        ClearHeadlessRecords();
    }

    // One 16 ms period of the main loop and a play frame.
    std::int32_t Frame(bool replaying = false) {
        AdvanceClock(16);
        return PlayFrame(replaying);
    }

    // Runs frames until play proper has begun.
    void FadeIn() {
        for (int i = 0; i < 200 && Play.state != PlayPlaying; ++i) ASSERT_EQ(Frame(), PlayGoesOn);
        ASSERT_EQ(Play.state, PlayPlaying);
    }

    static std::string* treeDir;
    std::string dir;
};
std::string* PlayFrameTest::treeDir = nullptr;

TEST_F(PlayFrameTest, TheFadeInTicksEvery112MillisecondsAndPlayBeginsAtTheNinthTick) {
    Start(DoorLevel());
    Frame();  // the first frame starts the fade-in and its watches
    const std::uint32_t begin = ClockMs();
    std::vector<std::uint32_t> ticks;
    int lastStep = 0;
    while (Play.state != PlayPlaying && ClockMs() - begin < 3000) {
        Frame();
        if (Play.fadeStep != lastStep) {
            lastStep = Play.fadeStep;
            ticks.push_back(ClockMs() - begin);
        }
    }
    ASSERT_EQ(ticks.size(), 9u);
    for (std::size_t i = 0; i < ticks.size(); ++i) EXPECT_EQ(ticks[i], 112 * (i + 1)) << i;
    EXPECT_EQ(ticks.back(), 1008u);
}

TEST_F(PlayFrameTest, LeavingThroughTheTopWinsAtYBelow39InAnyPhase) {
    Start(DoorLevel());
    FadeIn();
    Hero.y = 39;
    EXPECT_EQ(Frame(), PlayGoesOn);
    EXPECT_EQ(Play.state, PlayPlaying);
    Hero.y = 38;
    EXPECT_EQ(Frame(), PlayGoesOn);
    EXPECT_EQ(Play.state, PlayFadeOut);
    EXPECT_EQ(Level.phase, Collecting);
    std::int32_t result = PlayGoesOn;
    for (int i = 0; i < 200 && result == PlayGoesOn; ++i) result = Frame();
    EXPECT_EQ(result, PlayWon);
}

TEST_F(PlayFrameTest, BothShiftKeysWinAnyLevelButTheBossLevel) {
    for (bool boss : {false, true}) {
        SCOPED_TRACE(boss);
        Start(DoorLevel());
        BossLevel = boss;
        FadeIn();
        KeyboardEvent(LeftShift, true);
        KeyboardEvent(RightShift, true);
        Frame();
        KeyboardEvent(LeftShift, false);
        KeyboardEvent(RightShift, false);
        EXPECT_EQ(Play.state == PlayFadeOut, !boss);
        BossLevel = false;
    }
}

TEST_F(PlayFrameTest, QuitAndDieKeysDoNothingWhileReplaying) {
    for (bool replaying : {false, true}) {
        SCOPED_TRACE(replaying);
        Start(DoorLevel());
        FadeIn();
        Replaying = replaying;
        DemoInputs.assign(100, 0);
        DemoIndex = 0;
        KeyboardEvent(KeyR, true);
        Frame(replaying);
        KeyboardEvent(KeyR, false);
        EXPECT_EQ(Level.heroDying != 0, !replaying);
        Level.heroDying = 0;
        KeyboardEvent(KeyEscape, true);
        EXPECT_EQ(Frame(replaying), replaying ? PlayGoesOn : PlayQuit);
        KeyboardEvent(KeyEscape, false);
        Replaying = false;
    }
}

TEST_F(PlayFrameTest, EscapeBoundAsAControlNoLongerQuitsButQStill) {
    Start(DoorLevel());
    FadeIn();
    Options.keyShoot = KeyEscape;
    KeyboardEvent(KeyEscape, true);
    EXPECT_EQ(Frame(), PlayGoesOn);
    KeyboardEvent(KeyEscape, false);
    KeyboardEvent(KeyQ, true);
    EXPECT_EQ(Frame(), PlayQuit);
    KeyboardEvent(KeyQ, false);
}

TEST_F(PlayFrameTest, ADeathIsReportedAHundredStepsAfterItBeganEvenWithQHeld) {
    Start(DoorLevel());
    FadeIn();
    KeyboardEvent(KeyUp, true);
    Frame();
    KeyboardEvent(KeyUp, false);
    KeyboardEvent(KeyR, true);
    Frame();
    KeyboardEvent(KeyR, false);
    ASSERT_TRUE(Level.heroDying);
    int frames = 0;
    std::int32_t result = PlayGoesOn;
    while (result == PlayGoesOn && frames < 500) {
        result = Frame();
        ++frames;
    }
    EXPECT_EQ(result, PlayDied);
    EXPECT_EQ(frames, 100);

    // Q held through a death returns "quit" each frame; the death still ends once it is let go.
    Start(DoorLevel());
    FadeIn();
    KeyboardEvent(KeyR, true);
    Frame();
    KeyboardEvent(KeyR, false);
    KeyboardEvent(KeyQ, true);
    for (int i = 0; i < 150; ++i) EXPECT_EQ(Frame(), PlayQuit);
    KeyboardEvent(KeyQ, false);
    EXPECT_EQ(Frame(), PlayDied);
}

TEST_F(PlayFrameTest, TheChestIsNeitherOpenedNorTakenDuringADeath) {
    Start(DoorLevel("2 3"));
    FadeIn();
    KeyboardEvent(KeyRight, true);
    Frame();  // starts the level; the heart under the hero is taken on the next step
    KeyboardEvent(KeyRight, false);
    Level.heroDying = 1;
    Hero.animCounter = 0;
    Level.heartsTaken = Level.heartCount;
    for (int i = 0; i < 50; ++i) Frame();
    EXPECT_EQ(Level.phase, Collecting);
    Level.heroDying = 0;
    Frame();
    EXPECT_EQ(Level.phase, ChestOpen);
    Level.heroDying = 1;
    Hero.x = 320;
    Hero.y = 96;  // on the chest
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(Level.phase, ChestOpen);
}

TEST(Demonstrations, EachByteHoldsTwoStepsHighNibbleFirst) {
    const struct {
        std::uint8_t nibble;
        std::int32_t word;
    } cases[] = {{0, 0}, {1, InputUp}, {2, InputDown}, {3, InputLeft}, {4, InputRight}, {5, 0},
                 {7, 0}, {8, InputShoot}, {9, InputShoot | InputUp}, {12, InputShoot | InputRight}};
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeInputNibble(c.nibble), c.word) << int(c.nibble);
        if (c.nibble != 5 && c.nibble != 7) {
            EXPECT_EQ(DecodeInputNibble(EncodeInputNibble(c.word)), c.word);
        }
    }
}

class DemoFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetHeadlessGame();
        dir = MakeWorkDir("demo");
        SetProgramDirectory(dir);
        fs::create_directories(dir + "maps");
        WriteBytes(dir + "maps/lesson1.map", {0});
    }
    std::vector<std::uint8_t> File(const std::string& name, std::int32_t version, std::vector<std::uint8_t> inputs) {
        std::vector<std::uint8_t> bytes = EncodeRecording(name, 77, {});
        bytes[bytes.size() - 4] = static_cast<std::uint8_t>(version);
        bytes.insert(bytes.end(), inputs.begin(), inputs.end());
        return bytes;
    }
    std::string dir;
};

TEST_F(DemoFileTest, ReadsTheMapTheSeedAndTheInputs) {
    WriteBytes(dir + "maps/d.rec", File("lesson1.map", 2, {0x18, 0x03}));
    ASSERT_TRUE(ReadDemo(dir + "maps/d.rec"));
    EXPECT_EQ(DemoMapName, "lesson1.map");
    EXPECT_EQ(DemoInputs, (std::vector<std::int32_t>{InputUp, InputShoot, 0, InputLeft}));
    EXPECT_EQ(DemoIndex, 0u);
    EXPECT_TRUE(MessageBoxesShown().empty());
}

TEST_F(DemoFileTest, AnotherVersionWarnsAndStillPlays) {
    WriteBytes(dir + "maps/d.rec", File("lesson1.map", 1, {0x44}));
    ASSERT_TRUE(ReadDemo(dir + "maps/d.rec"));
    ASSERT_EQ(MessageBoxesShown().size(), 1u);
    EXPECT_EQ(MessageBoxesShown()[0].caption, "Warning!");
    EXPECT_EQ(MessageBoxesShown()[0].text,
              "Warning! This file was created using version 1 of the engine, but you are using version 2 !!");
    EXPECT_EQ(DemoInputs.size(), 2u);
}

TEST_F(DemoFileTest, MissingShortOrHostileRecordingsPlayNothing) {
    std::vector<std::uint8_t> shortHeader = File("lesson1.map", 2, {});
    shortHeader.resize(shortHeader.size() - 2);
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"short", shortHeader},
        {"climbs out of maps", File("../player.dat", 2, {0x11})},
        {"a path", File("sub/lesson1.map", 2, {0x11})},
        {"not a map", File("lesson1.rec", 2, {0x11})},
        {"no such map", File("lesson9.map", 2, {0x11})},
        {"a length past the end", {0xFF, 0xFF, 0, 0, 'a'}},
        {"a negative length", {0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const auto& c : cases) {
        WriteBytes(dir + "maps/d.rec", c.bytes);
        EXPECT_FALSE(ReadDemo(dir + "maps/d.rec")) << c.what;
        EXPECT_TRUE(DemoInputs.empty()) << c.what;
    }
    EXPECT_FALSE(ReadDemo(dir + "maps/none.rec"));
}

}  // namespace
