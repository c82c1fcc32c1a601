// game_flow_test.cpp - the game from the title to the credits on the headless
// backends: the mode machine through the real main loop, the title screen, the
// save slots with name entry and the question, the story pages, and the release of
// every screen's pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "content/player_file.h"
#include "core/options.h"
#include "core/paths.h"
#include "game_tree.h"
#include "image_file.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/music.h"
#include "screens/save_slots.h"
#include "screens/story.h"
#include "screens/title.h"
#include "shell/game_modes.h"
#include "shell/main_loop.h"
#include "shell/start_up.h"
#include "test_support.h"
#include "ui/text.h"
#include "world/level.h"

namespace {

namespace fs = std::filesystem;

// Codes as KeyboardEvent takes them. The letter codes must agree with LetterKey, which finds the
// same numbers from a letter's place in its keyboard row: E is two places after Q, 16 + 2 = 18,
// and D two places after the start of its row, 30 + 2 = 32.
constexpr int EscapeKey = 1, OneKey = 2, BackspaceKey = 14, QKey = 16, EKey = 18, RKey = 19, EnterKey = 28,
              DKey = 32, ZKey = 44, LeftShiftKey = 42, RightShiftKey = 54, SpaceKey = 57, UpKey = 200,
              DownKey = 208;

// Colours of the fixture's screen pictures, each its own so that a pixel tells which
// picture is drawn there.
constexpr std::uint32_t TitleColour = 0xFF204060, BackdropColour = 0xFF806040, StartItemColour = 0xFFFF0000,
                        HintColour = 0xFF30A030, Black = 0xFF000000;
// Shared by the picture written for the start item and by the pulse test, which measures the drawn
// width against it.
constexpr int StartItemWidth = 100;

// The name is a path relative to the game tree; SetUpTestSuite puts the tree's folder in front of
// it when it writes the file.
struct Picture {
    const char* name;
    int width, height;
    std::uint32_t colour;
};

// The pictures that the screens load themselves, and a black that is black. Every
// file is written as a PNG
// (the loader goes by content), so colours come back exactly.
constexpr Picture ScreenPictures[] = {
    {"gfx/title.jpg", 640, 480, TitleColour},      {"gfx/scroll.jpg", 230, 275, BackdropColour},
    {"gfx/startgame.png", StartItemWidth, 20, StartItemColour},
    {"gfx/options.png", 80, 20, 0xFF00FF00},       {"gfx/credits.png", 70, 20, 0xFF0000FF},
    {"gfx/exit.png", 40, 20, 0xFFFFFF00},          {"gfx/zidiziriva.png", 300, 30, 0xFF707070},
    {"gfx/zindletrans.png", 300, 20, 0xFF606060},  {"gfx/skullAwake1.png", 32, 32, 0xFFA0A0A0},
    {"gfx/skullAwake2.png", 32, 32, 0xFFA0A0B0},   {"gfx/evilawake.png", 32, 32, 0xFF902020},
    {"gfx/evilsleep.png", 32, 32, 0xFF902030},     {"gfx/project.png", 32, 32, 0xFFF08000},
    {"gfx/hint1.png", 440, 100, HintColour},       {"gfx/hint2.png", 565, 100, 0xFF30A040},
    {"gfx/hint3.png", 565, 100, 0xFF30A050},       {"gfx/vosk.png", 146, 146, 0xFF9090F0},
    {"gfx/zindlesign.png", 280, 60, 0xFF505050},   {"gfx/boxcorner.png", 70, 40, 0xFF505050},
    {"gfx/boxside.png", 120, 5, 0xFF505050},       {"gfx/boxupside.png", 5, 120, 0xFF505050},
    {"gfx/black.png", 32, 32, Black},
};

// Solid white glyphs: capitals 12 wide, small letters 8, so a line's length shows
// its letters and their case.
void WriteFont(const std::string& dir) {
    // The small letters have files under the capital's name in font/lcase/, so one loop over the
    // capitals writes both sets.
    for (char c = 'A'; c <= 'Z'; ++c) {
        WritePicture(dir + "font/" + c + ".png", 12, 16, 0xFFFFFFFF);
        WritePicture(dir + "font/lcase/" + c + ".png", 8, 16, 0xFFFFFFFF);
    }
    for (char c = '0'; c <= '9'; ++c) WritePicture(dir + "font/" + c + ".png", 10, 16, 0xFFFFFFFF);
    for (const char* name : {"period", "colon"}) WritePicture(dir + "font/" + name + ".png", 4, 16, 0xFFFFFFFF);
    WritePicture(dir + "font/question.png", 8, 16, 0xFFFFFFFF);
}

// The hero starts in column 6, row 12, counted from zero: row 12 is the lowest floor row, just
// above the bottom wall. Tiles are 32 pixels, so the tests expect Hero.x at 6 * 32 and Hero.y at
// 12 * 32. SetUpTestSuite searches for the text of the start line, so a change to it must be made
// there too.
constexpr const char* PlainLevel = R"(
[level]
powerUpHearts = 0
powerUpKind = bridge
start = 6 12

[legend]
# = wall
, = floor

[layer 0]
#############
#############
#,,,,,,,,,,,#
#,,,,,,,,,,,#
#,,,,,,,,,,,#
#,,,,,,,,,,,#
#,,,,,,,,,,,#
#,,,,,,,,,,,#
#,,,,,,,,,,,#
#,,,,,,,,,,,#
#,,,,,,,,,,,#
#,,,,,,,,,,,#
#,,,,,,,,,,,#
#############
)";

// Reads the back buffer row by row without a bounds check. The value keeps its alpha byte, so
// colours compared with it need their leading 0xFF.
std::uint32_t Pixel(int x, int y) { return BackBuffer()[y * ScreenWidth + x]; }

// Looks for an exact match in the columns from left up to but not including right; a pixel blended
// with its surroundings does not count.
bool RowHasColour(int y, int left, int right, std::uint32_t colour) {
    for (int x = left; x < right; ++x) {
        if (Pixel(x, y) == colour) return true;
    }
    return false;
}

// Right and bottom are exclusive. The comparison is with opaque black, so a pixel that is nearly
// black, or black with another alpha, makes the answer false.
bool AreaIsBlack(int left, int top, int right, int bottom) {
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            if (Pixel(x, y) != Black) return false;
        }
    }
    return true;
}

// The level is a bare file name such as "level03-2.map"; the game finds it in the tree's maps
// folder.
PlayerRecord Record(const std::string& name, const std::string& level) {
    PlayerRecord record;
    SetRecordField(record.name, PlayerNameBytes, name);
    SetRecordField(record.level, PlayerLevelBytes, level);
    return record;
}

// The file is the records' memory laid end to end, so the copy relies on PlayerRecordSize being
// the size of the struct. An empty list gives no bytes and skips the copy, as the data pointers
// may then be null.
std::vector<std::uint8_t> RecordBytes(const std::vector<PlayerRecord>& records) {
    std::vector<std::uint8_t> bytes(records.size() * PlayerRecordSize);
    if (!records.empty()) std::memcpy(bytes.data(), records.data(), bytes.size());
    return bytes;
}

// Turns each record into "name@level", so that one comparison checks names, progress and order
// together. The loop stops when less than a whole record is left, and a file without a whole
// record gives an empty list.
std::vector<std::string> SavedNames(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadBytes(path);
    std::vector<std::string> names;
    for (std::size_t at = 0; at + PlayerRecordSize <= bytes.size(); at += PlayerRecordSize) {
        PlayerRecord record;
        std::memcpy(&record, bytes.data() + at, PlayerRecordSize);
        names.push_back(PlayerName(record) + "@" + std::string(record.level));
    }
    return names;
}

int Count(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

// Step watches this count to learn whether a pass of the main loop has run a step of the game.
int stepsRun = 0;
bool stepResult = true;

// The count goes up before the step runs, so a step that ends the game is counted as well. Its
// answer is kept in stepResult, where Step picks it up after the loop pass.
bool CountedStep() {
    ++stepsRun;
    stepResult = ModeStep();
    return stepResult;
}

// The helpers are public: the cases of some tests reach the screens through them.
class GameFlowTest : public ::testing::Test {
public:
    // One folder serves the whole suite. Paths are made by appending to it directly, as in tree +
    // "maps/", so it has to end with a separator.
    static std::string tree;

    static void SetUpTestSuite() {
        // The tree's own folder has "11-1" in its name: only file names may count.
        tree = MakeWorkDir("flow-11-1");
        // The general tree comes first and the fixture's pictures and glyphs after it, so that
        // theirs are the last written where a name occurs in both.
        WriteGameTree(tree);
        for (const Picture& p : ScreenPictures) WritePicture(tree + p.name, p.width, p.height, p.colour);
        WriteFont(tree);
        // One compiled level is copied under several names, because the tests care about what the
        // game reads from the file name: the floor, the level on it and the song. "level5-1" has a
        // single digit on purpose, to go with the two-digit names.
        const std::vector<std::uint8_t> plain = ReadBytes(CompileLevelText(tree, "level01-1", PlainLevel));
        for (const char* name : {"level03-2", "level04-1", "level04-2", "level07-1", "level07-2", "level5-1",
                                 "level11-1"}) {
            WriteBytes(tree + "maps/" + name + ".map", plain);
        }
        std::string backup = PlainLevel;
        // The 12 is the length of the text "start = 6 12". The different start, 5 11, lets the
        // boss tests tell from the hero's position whether BossBackup or the boss level itself was
        // loaded.
        backup.replace(backup.find("start = 6 12"), 12, "start = 5 11");
        CompileLevelText(tree, "BossBackup", backup);
        // A level whose file ends inside its first layer.
        WriteBytes(tree + "maps/level08-2.map", std::vector<std::uint8_t>(plain.begin(), plain.begin() + 40));
    }

    // The game's state lives in globals that outlast a test, so each test begins by setting them
    // back. The program directory is set before StartUp, so that start-up already works on the
    // fixture's tree. The records are cleared after it, so that tests see only what their own
    // steps played or showed.
    void SetUp() override {
        ResetHeadlessGame();
        SetProgramDirectory(tree);
        // The folder is shared by the suite, so a player file saved by an earlier test would
        // otherwise fill the slot list of this one.
        fs::remove(tree + "player.dat");
        PlayerList.clear();
        CurrentPlayer = -1;
        LevelPath.clear();
        BossLevel = BossReached = false;
        BossPhase = 0;
        ASSERT_TRUE(StartUp());
        ClearHeadlessRecords();
        stepsRun = 0;
        stepResult = true;
    }

    // Runs the leak check after every test: once the screens' pictures are released and the game
    // is shut down, no texture may be left. A test that has shut the game down itself sets
    // shutDown, and nothing is released twice.
    void TearDown() override {
        if (shutDown) return;
        ReleaseScreenImages();
        ShutDown();
        EXPECT_EQ(LiveTextureCount(), 0);
    }

    // One step of the mode machine through the main loop, which also empties the
    // press queue when the mode changes. False once the game has asked to end.
    bool Step() {
        const int before = stepsRun;
        // A pass of the main loop need not run a step, so passes are repeated until the count has
        // moved. The result is that one call is one step of the game, whatever the loop does
        // between steps.
        while (stepsRun == before) {
            if (!LoopPass(CountedStep)) return false;
        }
        return stepResult;
    }

    // Does not look at the result of Step, so it suits stretches in which the game is not expected
    // to end.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Step();
    }

    // Steps until the condition holds; the number of steps taken, or -1 after limit.
    int StepUntil(const std::function<bool()>& done, int limit) {
        // The condition is tested before each step, so one that already holds gives 0 and runs
        // nothing. If it comes true during the third step the answer is 3; the test after the loop
        // catches one that comes true in the very last step.
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            Step();
        }
        return done() ? limit : -1;
    }

    int StepUntilMode(std::int32_t mode, int limit) {
        return StepUntil([mode] { return GameMode == mode; }, limit);
    }

    // A key pressed and released before one step: the queue holds nothing more for
    // the step after it.
    void PressBeforeStep(int code) {
        KeyboardEvent(code, true);
        KeyboardEvent(code, false);
        // Just one step runs after the press, unlike Tap. Tests use this where a second step would
        // already change what they look at, such as a mode that lasts a single step.
        Step();
    }

    // A key pressed for one step and released for the next.
    void Tap(int code) {
        // Two steps run in all. If the press changes the mode, the second step already belongs to
        // the new screen, which is why callers often find its first frame drawn.
        KeyboardEvent(code, true);
        Step();
        KeyboardEvent(code, false);
        Step();
    }

    // Shift held around a tap; its own press and release take a step each.
    void TapShifted(int code, int shift = LeftShiftKey) {
        KeyboardEvent(shift, true);
        Step();
        Tap(code);
        KeyboardEvent(shift, false);
        Step();
    }

    // Takes letters only, since any other character makes LetterKey report a failure; spaces are
    // tapped separately with SpaceKey. A capital costs four steps and a small letter two, which
    // matters to tests that count frames.
    void Type(const std::string& letters) {
        for (char c : letters) {
            if (c >= 'A' && c <= 'Z') {
                TapShifted(LetterKey(c));
            } else {
                Tap(LetterKey(static_cast<char>(c - 'a' + 'A')));
            }
        }
    }

    // The codes rise by one along each row of letters, so a letter's code is its row's first code
    // plus its place in the row. B is at place 4 of the third row, giving 44 + 4 = 48. A character
    // in no row records a test failure and gives 0.
    static int LetterKey(char capital) {
        static const std::string rows[3] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
        static constexpr int first[3] = {16, 30, 44};
        for (int r = 0; r < 3; ++r) {
            const std::size_t at = rows[r].find(capital);
            if (at != std::string::npos) return first[r] + static_cast<int>(at);
        }
        ADD_FAILURE() << "no key for " << capital;
        return 0;
    }

    // Replaces the whole player file. The tests call it before they open the save-slot screen, so
    // that the list is read with these records in it.
    void WritePlayers(const std::vector<PlayerRecord>& records) { WriteBytes(tree + "player.dat", RecordBytes(records)); }

    // From the first step to the save-slot screen's first frame.
    void OpenSaveSlots() {
        Step();
        // An ASSERT that fails inside a helper leaves the helper but not the test that called it,
        // so the test goes on and its later checks may fail as well.
        ASSERT_EQ(GameMode, ModeTitle);
        Tap(EnterKey);
        ASSERT_EQ(GameMode, ModeSaveSlots);
    }

    // A new player with an empty list, through the name and both story pages to the
    // question.
    void NewPlayerToTheQuestion(const std::string& name) {
        OpenSaveSlots();
        Type(name);
        Tap(EnterKey);
        ASSERT_EQ(SlotStep, SlotStory);
        // With Space held the story advances seven counts a frame, so 150 steps give 1050 counts,
        // well over the 326 that the first page needs. Enter turns a page only once it is fully
        // shown, hence the wait before each of the two taps.
        KeyboardEvent(SpaceKey, true);
        Steps(150);
        Tap(EnterKey);
        Steps(150);
        KeyboardEvent(SpaceKey, false);
        Step();
        Tap(EnterKey);
        ASSERT_EQ(SlotStep, SlotQuestion);
    }

    // A game for one player at the level given, run into play.
    void PlayFrom(const std::string& level) {
        // Skips the title and the slot screen by putting the player straight into the list. The
        // limit of 1000 steps leaves room for a floor introduction, which takes a little over 500
        // frames. Options.lives has to be set before the call, as the new game takes its lives
        // from it.
        PlayerList = {Record("Ada", level)};
        CurrentPlayer = 0;
        GameMode = ModeNewGame;
        ASSERT_GE(StepUntilMode(ModePlay, 1000), 0) << level;
    }

    // Holds the die key until the hero's death has been counted.
    void Die() {
        // The key is released before the check, so that a failure here does not leave it held for
        // the steps that follow.
        KeyboardEvent(RKey, true);
        const int steps = StepUntilMode(ModeDeath, 400);
        KeyboardEvent(RKey, false);
        ASSERT_GE(steps, 0) << "the hero did not die";
    }

    void Win() {
        // Holding both Shift keys together during play wins the level. The game is left in
        // ModeLevelWon, so callers need one more step to see where the victory leads.
        KeyboardEvent(LeftShiftKey, true);
        KeyboardEvent(RightShiftKey, true);
        const int steps = StepUntilMode(ModeLevelWon, 400);
        KeyboardEvent(LeftShiftKey, false);
        KeyboardEvent(RightShiftKey, false);
        ASSERT_GE(steps, 0) << "the level was not won";
    }

    bool shutDown = false;  // the test has shut the game down itself
};

std::string GameFlowTest::tree;

// ---- The title screen ----

TEST_F(GameFlowTest, TheFirstStepShowsTheTitleAndStartsTheTheme) {
    ASSERT_TRUE(Step());
    EXPECT_EQ(GameMode, ModeTitle);
    EXPECT_EQ(TitleClock, 1);
    // The first point lies outside the backdrop and shows the full-screen title picture; the
    // second lies inside the backdrop drawn over it.
    EXPECT_EQ(Pixel(10, 470), TitleColour);
    EXPECT_EQ(Pixel(340, 430), BackdropColour);
    EXPECT_TRUE(IsSongPlaying("themesong"));
    EXPECT_EQ(SongsPlayed(), std::vector<std::string>{"themesong"});
}

TEST_F(GameFlowTest, EnterOnAMenuItemLeadsToItsMode) {
    const struct {
        int downs;
        std::int32_t mode;
    } cases[] = {{0, ModeSaveSlots}, {1, ModeOptions}, {2, ModeCredits}};
    for (const auto& c : cases) {
        // Setting the mode back to the start gives each case a fresh title with the cursor on the
        // first item, so the number of downs is the item's place in the menu.
        GameMode = ModeStart;
        Step();
        for (int i = 0; i < c.downs; ++i) Tap(DownKey);
        Tap(EnterKey);
        EXPECT_EQ(GameMode, c.mode) << c.downs;
        ReleaseScreenImages();
    }
}

TEST_F(GameFlowTest, TheExitItemEndsTheProgram) {
    Step();
    for (int i = 0; i < 3; ++i) Tap(DownKey);
    // The key stays down and a single step is enough: the end of the program is told by the step's
    // false result, while the mode remains the title.
    KeyboardEvent(EnterKey, true);
    EXPECT_FALSE(Step());
    EXPECT_EQ(GameMode, ModeTitle);
}

TEST_F(GameFlowTest, TheMenuEndsPlayNoSound) {
    Step();
    auto selections = [] { return Count(SoundsPlayed(), "SelectMenuItem"); };
    Tap(UpKey);
    EXPECT_EQ(selections(), 0);
    EXPECT_EQ(TitleChoice, 0);
    // From the first of four items, three presses move the cursor and the fourth finds it at the
    // bottom, so four taps make three sounds. The step back up is the fourth sound.
    for (int i = 0; i < 4; ++i) Tap(DownKey);
    EXPECT_EQ(selections(), 3);
    EXPECT_EQ(TitleChoice, 3);
    Tap(UpKey);
    EXPECT_EQ(selections(), 4);
    EXPECT_EQ(TitleChoice, 2);
}

TEST_F(GameFlowTest, TheHighlightedItemPulsesAboutItsCentreLine) {
    Step();
    // The pulse is smallest near 47 and largest near 16 of its 63-frame period.
    const struct {
        std::int32_t clock;
        bool larger;
    } cases[] = {{62, false}, {16, true}};
    for (const auto& c : cases) {
        // The title adds one to its clock before it draws, so the clock is set one short of the
        // value that the case wants to see.
        TitleClock = c.clock - 1;
        Step();
        int left = -1, right = -1;
        for (int x = 300; x < 600; ++x) {
            if (Pixel(x, 205) != StartItemColour) continue;
            if (left < 0) left = x;
            right = x;
        }
        ASSERT_GE(left, 0) << c.clock;
        const int width = right - left + 1;
        EXPECT_EQ(width > StartItemWidth, c.larger) << c.clock << ": " << width;
        EXPECT_NE(width, StartItemWidth) << c.clock;
        // Left + right + 1 is twice the centre of the drawn item. At its natural width it covers x
        // 360 to 459, giving 820, which is also 2 * 360 + 100. A difference of up to 2 therefore
        // allows the centre to be off by one pixel.
        EXPECT_LE(std::abs((left + right + 1) - (2 * 360 + StartItemWidth)), 2) << c.clock;
        EXPECT_TRUE(RowHasColour(200, left, right + 1, StartItemColour)) << "the top edge stays at y 200";
    }
}

TEST_F(GameFlowTest, TheSceneSoundsPlayOncePerCycle) {
    Step();
    std::vector<std::pair<std::int32_t, std::string>> heard;
    std::size_t seen = 0;
    // The scene repeats every 1300 frames. Running to 1700 covers one whole cycle and enough of
    // the next to hear its first sound again at 1300 + 360.
    while (TitleClock < 1300 + 400) {
        Step();
        // The position in the record is kept from step to step, so a sound is noted once, with the
        // clock of the step that played it. Two sounds in one step would both be noted under the
        // same clock.
        for (; seen < SoundsPlayed().size(); ++seen) heard.emplace_back(TitleClock, SoundsPlayed()[seen]);
        if (TitleClock % 1300 == 1200) {
            // The last part of the cycle shows the backdrop alone.
            for (int y = 410; y < 442; ++y) {
                for (int x = 340; x < 560; ++x) ASSERT_EQ(Pixel(x, y), BackdropColour) << x << ", " << y;
            }
        }
    }
    const std::vector<std::pair<std::int32_t, std::string>> expected = {
        {360, "Ohh"},         {512, "GotShot"},    {560, "Ahhh"},    {590, "ShootingIce"},
        {700, "ShootingIce"}, {740, "SendMonsterFlying"},             {850, "Haha"},
        {900, "Haha"},        {950, "UhOh"},       {1000, "PlayerDies"}, {1300 + 360, "Ohh"},
    };
    EXPECT_EQ(heard, expected);
}

TEST_F(GameFlowTest, ReturningToTheTitleStartsItAfresh) {
    Step();
    Tap(DownKey);
    Tap(DownKey);
    Tap(EnterKey);
    ASSERT_EQ(GameMode, ModeCredits);
    Steps(5);
    ASSERT_EQ(Pixel(10, 470), Black);
    Tap(EscapeKey);
    ASSERT_EQ(GameMode, ModeTitle);
    // The clock of 1 shows that the title counted from the beginning: within the two steps of the
    // tap the credits were left and one title frame was drawn. The cursor, which stood on the
    // third item before, is back on the first.
    EXPECT_EQ(TitleChoice, 0);
    EXPECT_EQ(TitleClock, 1);
    EXPECT_EQ(Pixel(10, 470), TitleColour);
    EXPECT_EQ(Count(SongsPlayed(), "themesong"), 1) << "the theme goes on";

    // A reset device asks for the whole picture again.
    BackBuffer()[470 * ScreenWidth + 10] = Black;
    // The title's ordinary frames do not repaint this corner, so the black dot put there survives
    // a step. It goes only when FullRedraw asks for the whole picture.
    Step();
    EXPECT_EQ(Pixel(10, 470), Black);
    FullRedraw = true;
    Step();
    EXPECT_EQ(Pixel(10, 470), TitleColour);
}

// ---- The course of a game ----

TEST_F(GameFlowTest, AChosenPlayerGoesOnAtTheirLevel) {
    WritePlayers({Record("Ada", "level03-2.map")});
    // Left-over state of an earlier boss fight, set here so that the checks below show the new
    // game clearing it.
    BossLevel = BossReached = true;
    BossPhase = 3;
    Options.lives = 4;
    OpenSaveSlots();
    Step();  // the list
    // The cursor starts on "New Game", so one step down reaches the first saved player.
    Tap(DownKey);
    Tap(EnterKey);
    EXPECT_TRUE(PlayerChosen);
    // Ten steps are enough because level03-2 is not the first level of its floor and so has no
    // introduction page to wait for.
    ASSERT_GE(StepUntilMode(ModePlay, 10), 0);
    EXPECT_EQ(LevelPath, tree + "maps/level03-2.map");
    EXPECT_EQ(StageSong, "stagemusic");
    EXPECT_TRUE(IsSongPlaying("stagemusic"));
    EXPECT_EQ(Lives, 4);
    EXPECT_FALSE(BossLevel);
    EXPECT_FALSE(BossReached);
    EXPECT_EQ(BossPhase, 0);
    EXPECT_EQ(Hero.x, 6 * 32);
    EXPECT_EQ(Hero.y, 12 * 32);
}

TEST_F(GameFlowTest, ADeathDarkensForHalfASecondThenRestartsOrAsksToContinue) {
    const struct {
        std::int32_t lives;
        std::int32_t next;
    } cases[] = {{1, ModeContinue}, {3, ModeLevelStart}};
    for (const auto& c : cases) {
        Options.lives = c.lives;
        PlayFrom("level03-2.map");
        Die();
        // Die stops at the step that enters ModeDeath, so this is the time at which the darkening
        // begins.
        const std::uint32_t died = ClockMs();
        const int framesBefore = PresentedFrameCount();
        ASSERT_GE(StepUntil([] { return GameMode != ModeDeath; }, 100), 0);
        EXPECT_EQ(GameMode, c.next) << c.lives;
        // Time moves in steps of 16 ms: 31 steps make 496 ms, still short of half a second, and
        // the 32nd makes 512. The change of mode therefore falls between 500 and 516.
        EXPECT_GE(ClockMs() - died, 500u);
        EXPECT_LT(ClockMs() - died, 516u);
        // A layer every 100 ms, counted in whole steps of 16 ms.
        EXPECT_GE(PresentedFrameCount() - framesBefore, 4);
        EXPECT_LE(PresentedFrameCount() - framesBefore, 5);
        // With one life the death leaves none and the game asks whether to continue; with three it
        // leaves two and the level starts again.
        EXPECT_EQ(Lives, c.lives - 1);
    }
    // Continuing gives a full set of lives again.
    Options.lives = 1;
    PlayFrom("level03-2.map");
    Die();
    ASSERT_GE(StepUntilMode(ModeContinue, 100), 0);
    Step();
    EXPECT_TRUE(IsSongPlaying("continuescreen"));
    Tap(EnterKey);
    EXPECT_TRUE(ContinueChosen);
    ASSERT_GE(StepUntilMode(ModePlay, 5), 0);
    EXPECT_EQ(Lives, 1);
    EXPECT_TRUE(IsSongPlaying("stagemusic"));
}

TEST_F(GameFlowTest, ADeathOnAnEvenFloorKeepsItsSongPlaying) {
    PlayFrom("level04-2.map");
    EXPECT_EQ(StageSong, "stagemusic2");
    Die();
    ASSERT_GE(StepUntilMode(ModePlay, 100), 0);
    EXPECT_TRUE(IsSongPlaying("stagemusic2"));
    // One start in the whole record means that the song ran on through the death and the restart,
    // instead of being stopped and begun again.
    EXPECT_EQ(Count(SongsPlayed(), "stagemusic2"), 1) << "not started again";
}

TEST_F(GameFlowTest, TheFourthFloorChangesTheSongAfterItsIntroduction) {
    PlayFrom("level03-2.map");
    EXPECT_EQ(StageSong, "stagemusic");
    Win();
    Step();
    ASSERT_EQ(GameMode, ModeFloorIntro);
    EXPECT_EQ(LevelPath, tree + "maps/level04-1.map");
    // The step after the victory has already written the player file, so the progress is kept even
    // if the game is left during the introduction.
    EXPECT_EQ(SavedNames(tree + "player.dat"), std::vector<std::string>{"Ada@level04-1.map"});
    ASSERT_GE(StepUntilMode(ModePlay, 1000), 0);
    EXPECT_EQ(FloorNumber, 4);
    EXPECT_EQ(StageSong, "stagemusic2");
    EXPECT_TRUE(IsSongPlaying("stagemusic2"));
}

TEST_F(GameFlowTest, TheFloorsSongComesFromTheFileNameOnly) {
    const struct {
        const char* file;
        const char* song;
        bool boss;
    } cases[] = {
        {"level01-1.map", "stagemusic", false}, {"level04-2.map", "stagemusic2", false},
        {"level5-1.map", "stagemusic", false},  {"level11-1.map", "stagemusic", true},
        {"BossBackup.map", "stagemusic", true},
    };
    for (const auto& c : cases) {
        // The music and its record are emptied for each case, as several cases share a song and
        // one left playing would hide a level that does not start its own.
        StopMusic();
        ClearAudioRecords();
        LevelPath = tree + "maps/" + c.file;
        GameMode = ModeLevelStart;
        Step();
        ASSERT_EQ(GameMode, ModePlay) << c.file;
        EXPECT_EQ(StageSong, c.song) << c.file;
        EXPECT_EQ(BossLevel, c.boss) << c.file;
        // The boss level and its backup still have a StageSong, but it is only named and not
        // started, so the song's name and what is playing are checked separately.
        EXPECT_EQ(IsSongPlaying(c.song), !c.boss) << c.file << ": the boss level starts in silence";
    }
}

TEST_F(GameFlowTest, DyingOnTheBossLevelRestartsItOrItsFight) {
    PlayFrom("level11-1.map");
    ASSERT_TRUE(BossLevel);
    Die();
    ASSERT_GE(StepUntilMode(ModePlay, 100), 0);
    // BossReached was not set when the hero died, so the boss level's own file is loaded again,
    // with its start at column 6, row 12.
    EXPECT_EQ(Hero.x, 6 * 32) << "the boss level itself";
    EXPECT_EQ(Hero.y, 12 * 32);
    EXPECT_EQ(BossPhase, 0);
    EXPECT_FALSE(IsSongPlaying("boss"));
    EXPECT_FALSE(IsSongPlaying("stagemusic"));

    BossReached = true;  // as the fight does from its first step
    Die();
    ASSERT_GE(StepUntilMode(ModePlay, 100), 0);
    EXPECT_TRUE(BossLevel);
    // Column 5, row 11 is the start written into BossBackup only, so the position proves that the
    // backup was loaded this time.
    EXPECT_EQ(Hero.x, 5 * 32) << "the level as the fight began";
    EXPECT_EQ(Hero.y, 11 * 32);
}

TEST_F(GameFlowTest, ContinuingTheBossFightPlaysItsSong) {
    const struct {
        const char* file;
        bool reached;
        const char* song;  // playing when the level starts again; "" for none
    } cases[] = {{"level03-2.map", false, "stagemusic"}, {"level11-1.map", false, ""}, {"level11-1.map", true, "boss"}};
    for (const auto& c : cases) {
        StopMusic();
        // With a single life the first death leads to the question whether to continue, not to a
        // restart.
        Options.lives = 1;
        PlayFrom(c.file);
        // Set after play has begun, since a new game clears it.
        BossReached = c.reached;
        Die();
        ASSERT_GE(StepUntilMode(ModeContinue, 100), 0);
        Tap(EnterKey);
        ASSERT_GE(StepUntilMode(ModePlay, 5), 0) << c.file;
        // All three songs are checked, so the expected one must play and the other two must be
        // silent. The empty string matches none of them and asks for silence from all three.
        for (const char* song : {"stagemusic", "boss", "continuescreen"}) {
            EXPECT_EQ(IsSongPlaying(song), std::string(song) == c.song) << c.file << " " << song;
        }
    }
}

TEST_F(GameFlowTest, WinningTheTopLevelRollsTheCreditsToTheirEnd) {
    const struct {
        const char* from;  // the level won, or "" for the title's credits item
        int frames;
        bool ending;
    } cases[] = {{"level11-1.map", 4100, true}, {"", 3000, false}};
    for (const auto& c : cases) {
        if (*c.from != '\0') {
            // Goes straight to the victory instead of playing the level, which leaves the mode
            // machine to decide that nothing comes after the top level.
            LevelPath = tree + "maps/" + c.from;
            GameMode = ModeLevelWon;
            Step();
        } else {
            GameMode = ModeStart;
            Step();
            Tap(DownKey);
            Tap(DownKey);
            // A single step, so that the credits are entered without a frame drawn yet. The second
            // step of Tap would draw one that the count below misses.
            PressBeforeStep(EnterKey);
        }
        ASSERT_EQ(GameMode, ModeCredits) << c.from;
        EXPECT_EQ(EndingRoll, c.ending);
        int frames = 0;
        // The bound of 5000 lies above both expected lengths, so a roll that does not end makes
        // the test fail instead of running on.
        while (GameMode == ModeCredits && frames < 5000) {
            Step();
            if (GameMode == ModeCredits) ++frames;
            if (CreditsClock == 3500) {
                EXPECT_EQ(Tint, 0xFFFFFF00u) << "THE END is yellow";
            }
        }
        // The step that ends the credits draws nothing: the frames counted are those drawn.
        EXPECT_EQ(frames, c.frames) << c.from;
        EXPECT_EQ(GameMode, ModeTitle);
        EXPECT_EQ(Tint, 0xFFFFFFFFu);
    }
}

// A song played once (the song test's, the victory's) may outlast the screen that
// started it; once it has ended, the title and the credits bring the theme back.
TEST_F(GameFlowTest, TheTitleAndTheCreditsAreNeverLeftSilent) {
    // The song test's song (1 s here) still playing, or over, when the title returns.
    for (const bool over : {false, true}) {
        SCOPED_TRACE(over ? "song over" : "song playing");
        GameMode = ModeStart;
        Step();
        Tap(DownKey);
        Tap(EnterKey);
        ASSERT_EQ(GameMode, ModeOptions);
        // Five steps down from the top of the options lead to the song test, where Right picks a
        // song and Enter plays it.
        for (int i = 0; i < 5; ++i) Tap(DownKey);
        Tap(205);  // Right: song 1, "stagemusic"
        ClearAudioRecords();
        Tap(EnterKey);
        ASSERT_EQ(SongsPlayed(), std::vector<std::string>{"stagemusic"});
        // At 16 ms a step, 100 steps are 1.6 s, longer than the one-second song.
        if (over) Steps(100);
        Tap(EscapeKey);
        ASSERT_EQ(GameMode, ModeTitle);
        EXPECT_EQ(IsSongPlaying("stagemusic"), !over);
        // The record was cleared after the title had started its theme, so a count of one means
        // that the theme was started again because the song was over.
        EXPECT_EQ(Count(SongsPlayed(), "themesong"), over ? 1 : 0);
        EXPECT_EQ(IsSongPlaying("themesong"), over);
        ReleaseScreenImages();
    }

    // The credits after the last victory: the victory song plays out, then the theme
    // carries the rest of the roll and the title after it.
    PlaySong("victory", false);
    // From here the record holds only what the credits and the title start themselves. The final
    // check finds a single theme song, so the title takes over the one begun during the roll.
    ClearAudioRecords();
    LevelPath = tree + "maps/level11-1.map";
    GameMode = ModeLevelWon;
    Step();
    ASSERT_EQ(GameMode, ModeCredits);
    Steps(10);
    EXPECT_TRUE(IsSongPlaying("victory"));
    EXPECT_TRUE(SongsPlayed().empty()) << "the victory song is not cut short";
    Steps(100);
    EXPECT_TRUE(IsSongPlaying("themesong"));
    ASSERT_GE(StepUntilMode(ModeTitle, 5000), 0);
    EXPECT_TRUE(IsSongPlaying("themesong"));
    EXPECT_EQ(SongsPlayed(), std::vector<std::string>{"themesong"});
}

TEST_F(GameFlowTest, AnOrdinaryWonLevelGoesToTheNextFloorIntroduction) {
    PlayFrom("level04-1.map");
    Win();
    Step();
    // The introduction mode is entered even for the second level of a floor; that screen itself
    // passes on at once when there is no page to show.
    EXPECT_EQ(GameMode, ModeFloorIntro);
    EXPECT_EQ(LevelPath, tree + "maps/level04-2.map");
}

TEST_F(GameFlowTest, EnterOnTheCreditsFirstFrameReturnsBeforeAnythingIsDrawn) {
    Step();
    Tap(DownKey);
    Tap(DownKey);
    // One step only, so the credits have been entered but have had no step of their own when the
    // next Enter arrives.
    PressBeforeStep(EnterKey);
    ASSERT_EQ(GameMode, ModeCredits);
    BackBuffer()[5] = 0xFF123456;
    PressBeforeStep(EnterKey);
    EXPECT_EQ(GameMode, ModeTitle);
    // The marked pixel is untouched, so the step that left the credits neither cleared the screen
    // nor drew on it.
    EXPECT_EQ(Pixel(5, 0), 0xFF123456u);
}

TEST_F(GameFlowTest, ALevelThatCannotBeLoadedIsNotPlayed) {
    // This file was cut off after 40 bytes by SetUpTestSuite, so loading starts and then fails
    // inside the first layer.
    PlayerList = {Record("Ada", "level08-2.map")};
    CurrentPlayer = 0;
    GameMode = ModeNewGame;
    ASSERT_GE(StepUntilMode(ModeStart, 5), 0);
    ASSERT_FALSE(MessageBoxesShown().empty());
    EXPECT_EQ(MessageBoxesShown().back().caption, "Error!");
    EXPECT_NE(MessageBoxesShown().back().text.find("level08-2.map"), std::string::npos);
    Step();
    EXPECT_EQ(GameMode, ModeTitle);
}

TEST_F(GameFlowTest, EscapeOrQLeadsBackToTheTitle) {
    const struct {
        const char* level;
        std::int32_t mode;  // where the key is held
        int key;
    } cases[] = {{"level01-1.map", ModeFloorIntro, EscapeKey},
                 {"level01-1.map", ModeFloorIntro, QKey},
                 {"level03-2.map", ModePlay, QKey},
                 {"level03-2.map", ModePlay, EscapeKey}};
    // The first level of the tower stops at its introduction page and level03-2 goes straight into
    // play, so the two files between them reach both modes in which the keys are tried.
    for (const auto& c : cases) {
        PlayerList = {Record("Ada", c.level)};
        CurrentPlayer = 0;
        GameMode = ModeNewGame;
        ASSERT_GE(StepUntilMode(c.mode, 5), 0);
        // About 1.6 seconds pass first, short of the eight for which an introduction page stays,
        // so the mode cannot have changed by itself.
        Steps(100);
        ASSERT_EQ(GameMode, c.mode);
        ClearAudioRecords();
        KeyboardEvent(c.key, true);
        const int steps = StepUntilMode(ModeTitle, 200);
        KeyboardEvent(c.key, false);
        EXPECT_GE(steps, 0) << c.level << " " << c.key;
        // Exactly one start of the theme, and no stage song or introduction music begun on the way
        // out.
        EXPECT_EQ(SongsPlayed(), std::vector<std::string>{"themesong"});
        ReleaseScreenImages();
    }
}

// ---- Save slots, name entry and the question ----

TEST_F(GameFlowTest, AnEmptyListAsksForANameAtOnce) {
    OpenSaveSlots();
    Step();
    EXPECT_EQ(SlotStep, SlotNameEntry);
    // With -1 the new player is added to the list; an index would name the slot to be overwritten.
    EXPECT_EQ(ReplaceIndex, -1);
    Type("Zed");
    EXPECT_EQ(NameBuffer, "Zed");
    EXPECT_TRUE(RowHasColour(150, 100, 140, 0xFFFFE1AA)) << "typed in the name colour";
    Tap(EnterKey);
    EXPECT_EQ(SlotStep, SlotStory);
    // The record is written when the name is accepted, before the story has been shown.
    EXPECT_EQ(SavedNames(tree + "player.dat"), std::vector<std::string>{"Zed@level01-1.map"});
    EXPECT_EQ(CurrentPlayer, 0);
}

TEST_F(GameFlowTest, NameEntryTakesLettersSpacesAndBackspace) {
    struct Press {
        int key;
        bool shift;
    };
    auto letters = [](const std::string& text) {
        std::vector<Press> presses;
        // A capital in the text stands for the same key with Shift held, so the case of each
        // letter becomes the flag of its press.
        for (char c : text) presses.push_back({LetterKey(static_cast<char>(std::toupper(c))), std::isupper(c) != 0});
        return presses;
    };
    const struct {
        std::vector<Press> presses;
        const char* name;
    } cases[] = {
        {letters("abcdefghijklm"), "abcdefghijkl"},
        {{{BackspaceKey, false}, {QKey, false}, {QKey, true}}, "qQ"},
        {{{ZKey, false}, {SpaceKey, false}, {EKey, true}, {BackspaceKey, false}}, "z "},
        {{{OneKey, false}, {DKey, false}, {RightShiftKey, false}}, "d"},
    };
    for (const auto& c : cases) {
        fs::remove(tree + "player.dat");
        GameMode = ModeStart;
        OpenSaveSlots();
        Step();
        ASSERT_EQ(SlotStep, SlotNameEntry);
        // The cases use the right Shift key where Type uses the left one, so between them both are
        // seen to give capitals. The thirteen letters of the first case end as twelve, the longest
        // name taken.
        for (const Press& p : c.presses) p.shift ? TapShifted(p.key, RightShiftKey) : Tap(p.key);
        EXPECT_EQ(NameBuffer, c.name);
        // Q is a letter here and goes into the name, although in the slot list the same key leaves
        // the screen.
        EXPECT_EQ(GameMode, ModeSaveSlots);
        ReleaseScreenImages();
    }
}

TEST_F(GameFlowTest, BlankAndTakenNamesAreRefused) {
    const struct {
        const char* typed;  // with spaces for the space bar
        std::int32_t step;  // after Enter
    } cases[] = {{"", SlotNameEntry}, {"   ", SlotNameEntry}, {"ada", SlotNameEntry}, {"ad", SlotStory}};
    for (const auto& c : cases) {
        // Written anew for each case, because the case that is accepted adds a player to the file.
        WritePlayers({Record("Ada", "level03-2.map")});
        GameMode = ModeStart;
        OpenSaveSlots();
        Step();
        Tap(EnterKey);  // "New Game"
        ASSERT_EQ(SlotStep, SlotNameEntry);
        for (char ch : std::string(c.typed)) ch == ' ' ? Tap(SpaceKey) : Type(std::string(1, ch));
        Tap(EnterKey);
        EXPECT_EQ(SlotStep, c.step) << "'" << c.typed << "'";
        ReleaseScreenImages();
    }
}

TEST_F(GameFlowTest, NameTakenComparesLettersWithoutCaseAndSkipsTheReplacedSlot) {
    // NameTaken works on the globals alone, so no screen is opened. Whole names are compared, so
    // "Ad" and "Adam" are free beside "Ada", and a space counts, so "bob" differs from "Bo b".
    // Replacing slot 0 frees "ADA", while replacing slot 1 does not.
    PlayerList = {Record("Ada", "level01-1.map"), Record("Bo b", "level01-1.map")};
    const struct {
        const char* name;
        std::int32_t replacing;
        bool taken;
    } cases[] = {
        {"ada", -1, true}, {"ADA", -1, true}, {"Ad", -1, false}, {"Adam", -1, false},
        {"ADA", 0, false}, {"ada", 1, true},  {"bo B", -1, true}, {"bob", -1, false},
    };
    for (const auto& c : cases) {
        NameBuffer = c.name;
        ReplaceIndex = c.replacing;
        EXPECT_EQ(NameTaken(), c.taken) << c.name << " " << c.replacing;
    }
    for (const auto& [name, blank] : {std::pair{"", true}, {" ", true}, {"\t  ", true}, {" a ", false}}) {
        NameBuffer = name;
        EXPECT_EQ(NameIsBlank(), blank) << "'" << name << "'";
    }
}

TEST_F(GameFlowTest, SevenRecordsListSixAndTheNewPlayerReplacesTheChosenSlot) {
    const std::vector<std::string> names = {"One", "Two", "Three", "Four", "Five", "Six", "Seven"};
    std::vector<PlayerRecord> records;
    for (const std::string& name : names) records.push_back(Record(name, "level03-2.map"));
    WritePlayers(records);
    OpenSaveSlots();
    Step();
    // The names stand 40 pixels apart from y 140, so slot 6 is at 140 + 5 * 40 = 340 and a seventh
    // would be at 380.
    EXPECT_TRUE(RowHasColour(345, 115, 200, 0xFFFFFFFF)) << "slot 6 is listed";
    EXPECT_TRUE(AreaIsBlack(78, 380, 300, 390)) << "slot 7 is not";

    auto selections = [] { return Count(SoundsPlayed(), "SelectMenuItem"); };
    // The cursor starts on "New Game". Six of the eight presses move it down the slots, and the
    // six presses up that follow bring it back, which makes twelve sounds before Enter.
    for (int i = 0; i < 8; ++i) Tap(DownKey);
    EXPECT_EQ(selections(), 6) << "no lower than slot 6";
    for (int i = 0; i < 6; ++i) Tap(UpKey);
    Tap(EnterKey);  // "New Game" with a full list
    EXPECT_EQ(SlotStep, SlotChoosing);
    Tap(UpKey);
    EXPECT_EQ(selections(), 12) << "no way back to New Game";
    // The choice begins on the first slot, so two steps down select index 2, the player "Three".
    Tap(DownKey);
    Tap(DownKey);
    Tap(EnterKey);
    ASSERT_EQ(SlotStep, SlotNameEntry);
    EXPECT_EQ(ReplaceIndex, 2);
    Type("one");
    Tap(EnterKey);
    EXPECT_EQ(SlotStep, SlotNameEntry) << "another slot's name";
    for (int i = 0; i < 3; ++i) Tap(BackspaceKey);
    Type("THREE");
    Tap(EnterKey);
    EXPECT_EQ(SlotStep, SlotStory) << "the replaced slot's own name";
    EXPECT_EQ(CurrentPlayer, 2);
    std::vector<std::string> expected;
    for (const std::string& name : names) expected.push_back(name + "@level03-2.map");
    // Only the chosen record changes, getting the new name and the first level. The order stays,
    // and the seventh record, which the screen does not list, is still in the file.
    expected[2] = "THREE@level01-1.map";
    EXPECT_EQ(SavedNames(tree + "player.dat"), expected);
}

// Beside each name, right-aligned at x 565, how far that player has climbed; the
// names stay where they are.
TEST_F(GameFlowTest, TheSlotListShowsEachPlayersFloorAndLevel) {
    WritePlayers({Record("Ada", "level03-2.map"), Record("Bo", "level11-1.map"), Record("Cy", "BossBackup.map")});
    OpenSaveSlots();
    Step();
    const auto rightmost = [](int y) {
        int found = -1;
        // Each lit pixel overwrites the one found before, so the last one wins, and an empty row
        // keeps -1. The scan begins at 300, right of the names.
        for (int x = 300; x < 600; ++x) found = Pixel(x, y) != Black ? x : found;  // inside the frame
        return found;
    };
    // The fixture's pictures are 2 pixels wide: the last one ends a pixel before 565.
    EXPECT_EQ(rightmost(140), 563) << "3-2";
    EXPECT_EQ(rightmost(180), 563) << "11";
    EXPECT_EQ(rightmost(220), -1) << "a file that is no tower level shows nothing";
    for (int y : {140, 180, 220}) EXPECT_TRUE(RowHasColour(y, 115, 130, 0xFFFFFFFF)) << "the name at 115, " << y;
}

TEST_F(GameFlowTest, QLeavesTheListAndEscapeLeavesTheStoryWithThePlayerSaved) {
    WritePlayers({Record("Ada", "level03-2.map")});
    OpenSaveSlots();
    Step();
    Tap(QKey);
    EXPECT_EQ(GameMode, ModeTitle);
    EXPECT_FALSE(PlayerChosen);

    // The title has come back with its cursor on the first item, so Enter opens the slots again,
    // and the Enter after the next step chooses "New Game".
    Tap(EnterKey);
    Step();
    Tap(EnterKey);
    Type("Zed");
    Tap(EnterKey);
    ASSERT_EQ(SlotStep, SlotStory);
    Steps(20);
    Tap(EscapeKey);
    EXPECT_EQ(GameMode, ModeTitle);
    // Leaving the story early does not lose the new player, as the record was saved when the name
    // was entered.
    EXPECT_EQ(SavedNames(tree + "player.dat"),
              (std::vector<std::string>{"Ada@level03-2.map", "Zed@level01-1.map"}));
}

TEST_F(GameFlowTest, TheQuestionLeadsToTheGameOrTheTutorial) {
    const struct {
        int waitFrames;  // before the keys; the question takes 48 to appear
        std::vector<int> keys;
        bool tutorial;
    } cases[] = {{0, {}, false},
                 {0, {DownKey}, false},  // the answers are not shown yet
                 {60, {}, false},
                 {60, {DownKey}, true},
                 {60, {DownKey, DownKey, UpKey}, false},
                 {60, {UpKey, DownKey}, true}};
    for (const auto& c : cases) {
        fs::remove(tree + "player.dat");
        GameMode = ModeStart;
        NewPlayerToTheQuestion("Zed");
        Steps(c.waitFrames);
        for (int key : c.keys) Tap(key);
        // One step only, so that the mode the answer leads to can be read before it passes.
        PressBeforeStep(EnterKey);
        EXPECT_TRUE(PlayerChosen);
        EXPECT_EQ(TutorialWanted, c.tutorial) << c.waitFrames << " " << c.keys.size();
        // A game without the tutorial goes through ModeNewGame, which takes one more step to reach
        // the introduction of the first floor.
        if (GameMode == ModeNewGame) Step();
        EXPECT_EQ(GameMode, c.tutorial ? ModeTutorial : ModeFloorIntro) << c.waitFrames << " " << c.keys.size();
        ReleaseScreenImages();
    }
}

// ---- Story pages ----

// Where DrawText ends a line in the fixture's font: glyph widths plus one between
// letters, a K's width for a space, a full stop without a gap.
int TextEnd(int x, const std::string& text) {
    // Only the advance is added up, so the result is the first column after the text. Callers
    // subtract one to get the last lit pixel.
    for (char c : text) {
        if (c == ' ') {
            x += 12;
        } else if (c == '.') {
            x += 4;
        } else {
            x += (std::isupper(static_cast<unsigned char>(c)) ? 12 : 8) + 1;
        }
    }
    return x;
}

// The last lit pixel of a row left of the page frame's right edge.
int RightmostLit(int y) {
    // Starts at 599 to leave out the frame's right edge. A blank row gives -1, while a left edge
    // of the frame would still be found, so callers compare the result with the text's margin.
    for (int x = 599; x >= 0; --x) {
        if (Pixel(x, y) != Black) return x;
    }
    return -1;
}

TEST_F(GameFlowTest, HoldingSpaceRevealsTheStorySevenTimesAsFast) {
    // Indexed by the held flag: entry 0 is the page without Space, entry 1 the page with it.
    int pageFrames[2] = {0, 0};
    for (bool held : {false, true}) {
        fs::remove(tree + "player.dat");
        GameMode = ModeStart;
        OpenSaveSlots();
        Type("Zed");
        Tap(EnterKey);
        ASSERT_EQ(SlotStep, SlotStory);
        if (held) KeyboardEvent(SpaceKey, true);
        // The page is complete when its grey prompt appears.
        pageFrames[held] = StepUntil([] { return RowHasColour(375, 50, 400, 0xFFB4B4B4); }, 1000);
        KeyboardEvent(SpaceKey, false);
        ReleaseScreenImages();
    }
    // 163 letters at two counts each, one count per frame or seven with Space held.
    EXPECT_GE(pageFrames[0], 320);
    // 163 letters at two counts are 326 frames. The range leaves a little room for the steps in
    // which keys are tapped.
    EXPECT_LE(pageFrames[0], 340);
    // StepUntil answers -1 when the prompt does not appear, and that would pass the upper limit
    // alone. With Space held, 326 / 7 is about 47 frames.
    EXPECT_GT(pageFrames[1], 0);
    EXPECT_LE(pageFrames[1], 60);
}

TEST_F(GameFlowTest, TheStoryTurnsItsPageOnlyOnceItIsShownAndEndsWithThePlayersName) {
    OpenSaveSlots();
    Type("Zed");
    Tap(EnterKey);
    Steps(100);
    Tap(EnterKey);  // during the third line: the page goes on
    const int rest = StepUntil([] { return RowHasColour(375, 50, 400, 0xFFB4B4B4); }, 1000);
    // A page takes about 326 frames and some 100 have gone by, so more than 150 still to come
    // shows that the early Enter neither completed the page nor turned it.
    EXPECT_GT(rest, 150);
    Tap(EnterKey);
    EXPECT_TRUE(AreaIsBlack(50, 90, 600, 400)) << "the first page is erased";
    const int secondPage = StepUntil([] { return RowHasColour(375, 50, 400, 0xFFB4B4B4); }, 1000);
    // More than zero shows that the first page's prompt was gone and the second page took time of
    // its own; it also rules out the -1 of a page that was not completed.
    EXPECT_GT(secondPage, 0);
    // From x 70 the line is 40 pixels for "Good", 12 for a space, 36 for "luck", 12 for a space,
    // 31 for "Zed" and 12 for the stops: it ends at 213, so the last lit pixel is 212. A small z
    // would end it four pixels earlier.
    EXPECT_EQ(RightmostLit(335), TextEnd(70, "Good luck Zed...") - 1) << "the name as typed";
    EXPECT_EQ(SlotStep, SlotStory);
    Tap(EnterKey);
    EXPECT_EQ(SlotStep, SlotQuestion);
}

TEST_F(GameFlowTest, FloorIntroductionsComeFromTheFileName) {
    const struct {
        const char* file;
        std::int32_t floor;  // 0: no introduction
        int lines;
    } cases[] = {{"level07-2.map", 0, 0}, {"level07-1.map", 7, 2}, {"level5-1.map", 5, 3}, {"level11-1.map", 11, 3}};
    LoadFont();  // as the save-slot screen has done before any game
    for (const auto& c : cases) {
        ClearAudioRecords();
        // The lines of text are counted by lit pixels, so whatever the case before left on the
        // screen has to go first.
        ClearScreen();
        LevelPath = tree + "maps/" + c.file;
        // The page keeps its state from one step to the next, and here the mode is set by hand, so
        // the page has to be told to begin again.
        ResetFloorIntro();
        GameMode = ModeFloorIntro;
        Step();
        if (c.floor == 0) {
            EXPECT_EQ(GameMode, ModeLevelStart) << c.file;
            EXPECT_EQ(Count(SongsPlayed(), "between-floormusic"), 0) << c.file;
        } else {
            Step();
            EXPECT_EQ(GameMode, ModeFloorIntro) << c.file;
            EXPECT_EQ(FloorNumber, c.floor) << c.file;
            EXPECT_EQ(Count(SongsPlayed(), "between-floormusic"), 1) << c.file;
            int lines = 0;
            // These are the rows on which lines of text can stand. A row adds one when something
            // is lit at x 50 or beyond, so an empty row, with its -1, adds nothing.
            for (int y : {155, 195, 235, 255, 275, 295}) lines += RightmostLit(y) >= 50;
            EXPECT_EQ(lines, c.lines) << c.file;
        }
        ReleaseScreenImages();
    }
}

TEST_F(GameFlowTest, AFloorPageStaysEightSecondsThenDarkensForTwo) {
    PlayerList = {Record("Ada", "level01-1.map")};
    CurrentPlayer = 0;
    GameMode = ModeNewGame;
    Step();
    Step();
    const std::uint32_t start = ClockMs();
    Step();
    ASSERT_EQ(GameMode, ModeFloorIntro);
    EXPECT_EQ(Pixel(100, 320), HintColour);
    // Eight seconds at 16 ms a frame are 500 frames. In the two dark seconds a layer comes every
    // seven steps, or 112 ms, and 2000 / 112 is about 18.
    const int framesBefore = PresentedFrameCount();
    ASSERT_GE(StepUntil([] { return GameMode != ModeFloorIntro; }, 1000), 0);
    const std::uint32_t shown = ClockMs() - start;
    // Eight seconds and two make the lower limit; the upper one allows about nine steps more.
    EXPECT_GE(shown, 10000u);
    EXPECT_LE(shown, 10150u);
    EXPECT_EQ(GameMode, ModeLevelStart);
    EXPECT_TRUE(AreaIsBlack(0, 0, ScreenWidth, ScreenHeight)) << "the page ends on black";
    // 500 page frames, then a dark layer every 112 ms for two seconds.
    EXPECT_NEAR(PresentedFrameCount() - framesBefore, 500 + 18, 3);
}

TEST_F(GameFlowTest, TheContinueCursorStaysBetweenYesAndNo) {
    const struct {
        std::vector<int> keys;
        bool yes;
    } cases[] = {{{}, true}, {{UpKey}, true}, {{DownKey, DownKey}, false}, {{DownKey, UpKey}, true}};
    for (const auto& c : cases) {
        LevelPath = tree + "maps/level03-2.map";
        // Puts the cursor back on yes, where the case before may have left it on no.
        ResetContinueScreen();
        GameMode = ModeContinue;
        Step();
        for (int key : c.keys) Tap(key);
        // Tap would run a second step, and ModeLevelStart lasts only one before play begins, so
        // the mode expected below would be gone.
        PressBeforeStep(EnterKey);
        EXPECT_EQ(ContinueChosen, c.yes);
        EXPECT_EQ(GameMode, c.yes ? ModeLevelStart : ModeStart);
    }
}

// ---- Pictures released, whichever way the game ends ----

TEST_F(GameFlowTest, EveryScreenReleasesItsPicturesAtExit) {
    const struct {
        const char* name;
        std::function<void(GameFlowTest&)> reach;
    } cases[] = {
        {"title", [](GameFlowTest& t) { t.Step(); }},
        {"save slots", [](GameFlowTest& t) { t.OpenSaveSlots(); }},
        {"credits",
         [](GameFlowTest& t) {
             t.Step();
             t.Tap(DownKey);
             t.Tap(DownKey);
             t.Tap(EnterKey);
         }},
        {"floor intro",
         [](GameFlowTest& t) {
             PlayerList = {Record("Ada", "level01-1.map")};
             CurrentPlayer = 0;
             GameMode = ModeNewGame;
             t.Steps(3);
         }},
    };
    // Counted after StartUp and before any screen, these are the textures that belong to the
    // running game and must still be there after each release.
    const int common = LiveTextureCount();
    for (const auto& c : cases) {
        GameMode = ModeStart;
        c.reach(*this);
        // Makes sure that the screen did load pictures; without this a case that missed its screen
        // would pass the check after the release.
        EXPECT_GT(LiveTextureCount(), common) << c.name;
        ReleaseScreenImages();
        // The font is not among the screens' own pictures, so it is released by a call of its own
        // before the counts are compared.
        ReleaseFont();
        EXPECT_EQ(LiveTextureCount(), common) << c.name;
    }
}

TEST_F(GameFlowTest, AWholeGameFromTheTitleToTheExitLeavesNothingLoaded) {
    NewPlayerToTheQuestion("Zed");
    Tap(EnterKey);
    ASSERT_EQ(GameMode, ModeFloorIntro);
    ASSERT_GE(StepUntilMode(ModePlay, 1000), 0);
    Steps(100);
    Tap(EscapeKey);
    ASSERT_EQ(GameMode, ModeTitle);
    Tap(DownKey);
    Tap(DownKey);
    Tap(EnterKey);
    ASSERT_EQ(GameMode, ModeCredits);
    // The roll opened from the title has 3000 frames, so 3100 steps are enough to see it end by
    // itself.
    ASSERT_GE(StepUntilMode(ModeTitle, 3100), 0);
    // The title starts afresh after the credits with its cursor on the first item, so three steps
    // down reach the exit.
    for (int i = 0; i < 3; ++i) Tap(DownKey);
    KeyboardEvent(EnterKey, true);
    EXPECT_FALSE(Step());
    ReleaseScreenImages();
    ShutDown();
    // Tells TearDown that everything has been released here, so that it does not shut the game
    // down a second time.
    shutDown = true;
    EXPECT_EQ(LiveTextureCount(), 0);
}

}  // namespace
