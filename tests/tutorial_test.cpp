// tutorial_test.cpp - the tutorial's stages over small fixture lessons and
// recordings: the walk-in, typing and its speed, the controls page, the
// demonstrations and what follows them, lesson levels with the death page, the
// fade to black, leaving with Escape, and the whole run into the first game.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/demo_playback.h"
#include "core/options.h"
#include "core/paths.h"
#include "game_tree.h"
#include "image_file.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "play/hero.h"
#include "play/play_frame.h"
#include "rec_file.h"
#include "shell/game_modes.h"
#include "shell/main_loop.h"
#include "shell/start_up.h"
#include "shell/tutorial.h"
#include "test_support.h"
#include "ui/text.h"
#include "world/level.h"

namespace {

namespace fs = std::filesystem;

constexpr int Escape = 1, Enter = 28, KeyA = 30, KeyR = 19, LeftShift = 42, RightShift = 54,
              Space = 57;
constexpr std::uint32_t Black = 0xFF000000;
constexpr std::uint32_t HeroColour = 0xFF20A0E0;
constexpr std::uint32_t SignColour = 0xFFE0C020;
constexpr std::uint32_t Grey = 0xFF808080;
constexpr int HeroSize = 32;
// In pixels this is 192, 384. It has to follow the "start = 6 12" line in LessonText, because the
// position checks compare against it.
constexpr int StartX = 6 * 32, StartY = 12 * 32;  // the fixture lessons' start cell

std::uint32_t Pixel(int x, int y) {
    return BackBuffer()[y * ScreenWidth + x];
}
void FillScreen(std::uint32_t colour) {
    std::fill(BackBuffer(), BackBuffer() + ScreenWidth * ScreenHeight, colour);
}

// The character goes into the green byte, so a check on a single pixel tells which letter was
// drawn there: 'H' (0x48) gives 0xFF406860. The 0x20 bit is set already, so both cases of a letter
// share one colour.
std::uint32_t GlyphColour(char c) {
    return 0xFF402000u | static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 8 | 0x60u;
}
// The multiplication spreads nearby key codes over the three colour bytes, and the last OR keeps
// each byte at 0x40 or more, so a key picture can't be mistaken for the black page. KeyR, 19,
// gives 0xFF7D5661.
std::uint32_t KeyColour(int code) {
    return 0xFF000000u | (static_cast<std::uint32_t>(code) * 0x00391F7Bu & 0xFFFFFFu) | 0x404040u;
}

// A room of floor with the door in the top wall, the hero starting at the bottom,
// and a heart out of his way that keeps the chest shut.
const char* const LessonText = R"([level]
powerUpHearts = 0
powerUpKind = hammer
start = 6 12

[legend]
# = wall
, = floor
D = door
H = heart

[layer 0]
######D######
#############
#,,,,,,,,,,,#
#,H,,,,,,,,,#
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

// Each demonstration walks the hero up a few half cells and then runs out of inputs.
constexpr int DemoUpSteps = 8;

// Each picture is a plain block of one colour, which lets the tests recognise it from one or two
// pixels. The sizes matter too: the checks on far corners rely on the 12 by 12 keys and the 32 by
// 32 hero.
void WriteTutorialContent(const std::string& dir) {
    for (char c = 'A'; c <= 'Z'; ++c) {
        WritePicture(dir + "font/" + std::string(1, c) + ".png", 6, 8, GlyphColour(c));
        WritePicture(dir + "font/lcase/" + std::string(1, c) + ".png", 6, 8,
                     GlyphColour(static_cast<char>(c - 'A' + 'a')));
    }
    for (char c = '0'; c <= '9'; ++c)
        WritePicture(dir + "font/" + std::string(1, c) + ".png", 6, 8, GlyphColour(c));
    WritePicture(dir + "font/period.png", 3, 8, GlyphColour('.'));
    WritePicture(dir + "font/question.png", 6, 8, GlyphColour('?'));
    WritePicture(dir + "font/colon.png", 3, 8, GlyphColour(':'));
    WritePicture(dir + "gfx/black.png", 2, 2, Black);
    WritePicture(dir + "gfx/zindlesign.png", 20, 10, SignColour);
    for (const char* name : {"boxcorner", "boxside", "boxupside"})
        WritePicture(dir + "gfx/" + name + ".png", 8, 8, 0xFFFFFFFF);
    for (const char* facing : {"L", "D"}) {
        for (int i = 1; i <= 5; ++i) {
            WritePicture(dir + "gfx/Nerrin" + std::string(facing) + std::to_string(i) + ".png",
                         HeroSize, HeroSize, HeroColour);
        }
    }
    // The controls test rebinds keys to KeyA, so it needs a picture here as well as the usual
    // keys. A test that binds another key has to add its code to this list.
    for (int code : {200, 203, 205, 208, Space, KeyR, KeyA}) {
        WritePicture(dir + "gfx/" + std::string(KeyName(code)) + ".png", 12, 12, KeyColour(code));
    }
    // The four lessons share one map and one walk, so a test can expect the same start cell and
    // the same end position whichever lesson a stage plays.
    for (int n = 1; n <= 4; ++n) {
        const std::string name = "lesson" + std::to_string(n);
        CompileLevelText(dir, name, LessonText);
        WriteBytes(dir + "maps/" + name + ".rec",
                   EncodeRecording(name + ".map", 1000u + static_cast<std::uint32_t>(n),
                                   std::vector<std::int32_t>(DemoUpSteps, InputUp)));
    }
}

// These are the stages that a key press ends. RunTo and the full run press a key just here, so the
// list must follow the tutorial's stage order; a missing entry would leave them stuck in that wait
// until their step limit.
bool IsWaitStage(int stage) {
    for (int s : {212, 214, 216, 219, 222, 225, 227, 230, 233, 236, 239, 242}) {
        if (s == stage) return true;
    }
    return false;
}
// Each demonstration comes straight after a wait: 216 leads to 217, 222 to 223, 230 to 231 and 236
// to 237. EnterFromWait builds on that.
bool IsDemoStage(int stage) {
    return stage == 217 || stage == 223 || stage == 231 || stage == 237;
}
// Lessons also follow a wait directly, 219 leading to 220 for example. In these stages the helpers
// hold both shifts to win the level.
bool IsLessonStage(int stage) {
    return stage == 220 || stage == 228 || stage == 234 || stage == 240;
}

// The content tree is built once for the suite, and each test starts the game on its own copy in
// dir, so a test may delete or replace files there. The tests drive the tutorial through its
// globals, mainly TutorialStage, TutorialLine and TextClock, setting them directly to begin at a
// chosen page. Step is the unit of time; RunTo, StepUntil and EnterFromWait are built on it.
class TutorialTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        treeDir = new std::string(MakeWorkDir("tree"));
        WriteGameTree(*treeDir);
        WriteTutorialContent(*treeDir);
    }
    static void TearDownTestSuite() {
        delete treeDir;
        treeDir = nullptr;
    }

    void SetUp() override {
        // A fatal failure inside a helper returns from that helper alone; the wrapper makes SetUp
        // stop too, so nothing below runs on a game that didn't start.
        ASSERT_NO_FATAL_FAILURE(StartGameOnCopy(*treeDir, dir));
        LoadFont();
        LoadBoxImages();  // as the save-slot screen leaves them for the tutorial
        ResetPlayFrame();
        // The tests expect 99 lives later on. Starting from another number shows that the
        // tutorial's play set them.
        Lives = 5;
        GameMode = ModeTutorial;
        EnterTutorial();
    }
    void TearDown() override {
        // A test may end with keys still down, either by design, as the full run does with Enter,
        // or because an assertion cut it short.
        for (int code : {Enter, Space, KeyR, LeftShift, RightShift})
            KeyboardEvent(code, false);
        // This also runs after the test that has already called LeaveTutorial itself, so leaving
        // twice has to work.
        LeaveTutorial();
        ShutDown();
        // Counted after the shutdown, so a texture that a test's stages loaded and nobody released
        // fails that test.
        EXPECT_EQ(LiveTextureCount(), 0);
    }

    // One tutorial step, with a key pressed during it (0: none), then 16 ms.
    static void Step(int key = 0) {
        // Presses made outside a step, such as RunTo putting Enter down, are dropped here while
        // the key stays held. Without this, a key held for fast typing could also count as the
        // press that ends a wait.
        ClearKeyPresses();
        if (key != 0) KeyboardEvent(key, true);
        TutorialStep();
        if (key != 0) KeyboardEvent(key, false);
        ClearKeyPresses();
        // The clock moves after the step, so the first step of a test runs at the time SetUp left.
        AdvanceClock(16);
    }

    // Steps until the stage is reached: pages typed fast with Enter held, a key in
    // each wait, lessons won by the two-shift shortcut. False if it takes too long.
    static bool RunTo(int stage, int limit = 20000) {
        // Held for the whole run to type fast. The loop also ends when the tutorial leaves its
        // mode, and a stage beyond the wanted one gives false, so the target must lie at or after
        // the current stage.
        KeyboardEvent(Enter, true);
        for (int i = 0; i < limit && TutorialStage < stage && GameMode == ModeTutorial; ++i) {
            const bool lesson = IsLessonStage(TutorialStage);
            // Set again before each step from the current stage, so the shifts come up as soon as
            // a lesson is over and go down afresh for the next one.
            KeyboardEvent(LeftShift, lesson);
            KeyboardEvent(RightShift, lesson);
            Step(IsWaitStage(TutorialStage) ? KeyA : 0);
        }
        // Released so that the steps a test makes afterwards type at the plain speed again.
        for (int code : {Enter, LeftShift, RightShift})
            KeyboardEvent(code, false);
        return TutorialStage == stage;
    }

    // Steps until done() holds; false after limit steps.
    template <typename Done>
    static bool StepUntil(Done done, int limit = 2000, int key = 0) {
        for (int i = 0; i < limit; ++i) {
            // Tested before stepping: if the condition holds already, no step is made and the
            // clock stays put.
            if (done()) return true;
            Step(key);
        }
        return done();
    }

    // Enters a stage as its wait stage would, with the key that ends the wait.
    static void EnterFromWait(int waitStage) {
        // Jumps over the earlier pages. The assertion below ends just this helper, so after a
        // failure the calling test carries on from the wrong stage.
        TutorialStage = waitStage;
        Step(KeyA);
        ASSERT_EQ(TutorialStage, waitStage + 1);
    }

    static std::string* treeDir;
    std::string dir;
};
std::string* TutorialTest::treeDir = nullptr;

TEST_F(TutorialTest, TheHeroWalksInFromTheLeftAndDownToTheFootOfThePage) {
    FillScreen(Grey);
    const int framesBefore = PresentedFrameCount();
    Step();
    EXPECT_EQ(TutorialStage, 1);
    EXPECT_EQ(PresentedFrameCount(), framesBefore + 1) << "the step presents what it drew";
    // The page covers x 50 to 599 and y 80 to 399. The grey points one pixel outside show that the
    // step clears nothing beyond it.
    EXPECT_EQ(Pixel(50, 80), Black);
    EXPECT_EQ(Pixel(599, 399), Black);
    EXPECT_EQ(Pixel(49, 80), Grey);
    EXPECT_EQ(Pixel(600, 399), Grey);
    EXPECT_EQ(Pixel(52, 200), HeroColour);
    EXPECT_EQ(Pixel(52 + HeroSize - 1, 200 + HeroSize - 1), HeroColour);
    EXPECT_EQ(Pixel(51, 200), Black);

    while (TutorialStage < 211)
        Step();
    // One stage and one presented frame per step: 211 steps lead from stage 0 to stage 211, where
    // the typing starts.
    EXPECT_EQ(PresentedFrameCount(), framesBefore + 211);
    EXPECT_EQ(Pixel(300, 372), HeroColour);
    EXPECT_EQ(Pixel(300 + HeroSize - 1, 372 + HeroSize - 1), HeroColour);
    EXPECT_EQ(Pixel(299, 372), Black);
    EXPECT_EQ(Pixel(300, 371), Black);
    EXPECT_EQ(Pixel(200, 210), Black) << "the trail is painted over";
    EXPECT_EQ(Pixel(310, 300), Black);
    EXPECT_EQ(TutorialLine, 0);
    EXPECT_EQ(TextClock, 0);
}

TEST_F(TutorialTest, EnterOrSpaceHeldTypesSevenTimesAsFast) {
    // The first line has 29 characters: complete once the clock reaches 58.
    const struct {
        int held;
        int clockAfterOneStep;
        int stepsForTheLine;
    } cases[] = {{0, 1, 59}, {Space, 7, 9}, {Enter, 7, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held);
        TutorialStage = 211;
        TutorialLine = 0;
        TextClock = 0;
        // The key goes down once and stays down. Step clears the press but not the held state, and
        // the held state is what speeds up the typing.
        if (c.held != 0) KeyboardEvent(c.held, true);
        Step();
        EXPECT_EQ(TextClock, c.clockAfterOneStep);
        int steps = 1;
        while (TutorialLine == 0 && steps < 500) {
            Step();
            ++steps;
        }
        if (c.held != 0) KeyboardEvent(c.held, false);
        EXPECT_EQ(steps, c.stepsForTheLine);
        EXPECT_EQ(TutorialLine, 1);
        EXPECT_EQ(TextClock, 1) << "the next line starts from 1";
        EXPECT_EQ(TutorialStage, 211);
    }
}

TEST_F(TutorialTest, AKeyWhileTypingDoesNotSkipThePageOnlyTheKeyInTheWaitCounts) {
    TutorialStage = 211;
    int steps = 0;
    while (TutorialStage == 211 && steps < 1000) {
        Step(KeyA);
        ++steps;
        if (TutorialStage == 211) {
            ASSERT_LT(TutorialLine, 3);
        }
    }
    // Three lines of 29, 26 and 24 characters at the plain rate, the first from a
    // clock of 0 and the others from 1.
    EXPECT_EQ(steps, 59 + 52 + 48);
    EXPECT_EQ(TutorialStage, 212);
    EXPECT_EQ(Pixel(90, 90), GlyphColour('H'));

    // Without a key the wait holds, with the line and clock already reset for the next page.
    Step();
    Step();
    EXPECT_EQ(TutorialStage, 212);
    EXPECT_EQ(TutorialLine, 0);
    EXPECT_EQ(TextClock, 0);
    Step(KeyA);
    EXPECT_EQ(TutorialStage, 213);
    // The next page first paints the text area black.
    Step();
    EXPECT_EQ(Pixel(90, 90), Black);
    EXPECT_EQ(Pixel(110, 210), Black) << "the controls table is gone";
    EXPECT_EQ(TutorialStage, 213);
}

TEST_F(TutorialTest, TheControlsPagesShowTheKeysBoundNow) {
    struct Case {
        const char* what;
        int page;
        std::uint32_t OptionsRecord::*field;
        std::uint32_t code;
        // The top left corner of the key's picture. The second check adds 11 to reach the opposite
        // corner of the 12 by 12 block.
        int x, y;
    };
    const Case cases[] = {
        {"Up", 211, &OptionsRecord::keyUp, 200, 210, 210},
        {"Down", 211, &OptionsRecord::keyDown, 208, 410, 210},
        {"Left", 211, &OptionsRecord::keyLeft, 203, 210, 250},
        {"Right", 211, &OptionsRecord::keyRight, 205, 410, 250},
        {"Shoot as it comes", 211, &OptionsRecord::keyShoot, Space, 210, 290},
        {"Shoot changed", 211, &OptionsRecord::keyShoot, KeyA, 210, 290},
        {"Die", 211, &OptionsRecord::keyDie, KeyR, 410, 290},
        {"restart key at the end of its page", 226, &OptionsRecord::keyDie, KeyA, 290, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Back to the defaults first, so that a row changes one binding and nothing carries over
        // from the row before.
        Options = OptionsRecord{};
        Options.*c.field = c.code;
        FillScreen(Black);
        TutorialStage = c.page;
        TutorialLine = 0;
        TextClock = 0;
        // Runs to the wait after the page, where the finished page is still on the screen.
        ASSERT_TRUE(RunTo(c.page + 1));
        EXPECT_EQ(Pixel(c.x, c.y), KeyColour(static_cast<int>(c.code)));
        EXPECT_EQ(Pixel(c.x + 11, c.y + 11), KeyColour(static_cast<int>(c.code)));
    }
    // The labels beside them.
    Options = OptionsRecord{};
    FillScreen(Black);
    TutorialStage = 211;
    ASSERT_TRUE(RunTo(212));
    // Each label starts 100 pixels left of its key: 110 against 210 for shooting, 310 against 410
    // for dying.
    EXPECT_EQ(Pixel(110, 290), GlyphColour('S'));
    EXPECT_EQ(Pixel(310, 290), GlyphColour('D'));
}

TEST_F(TutorialTest, AfterEachDemonstrationTheNextPageTypesFromItsFirstLine) {
    const struct {
        int wait;
        char firstLetter;  // of the page that follows
    } cases[] = {{216, 'N'}, {222, 'N'}, {230, 'Y'}, {236, 'P'}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wait);
        // Grey beforehand, so the black found at 90, 90 below must have been painted during the
        // demonstration.
        FillScreen(Grey);
        EnterFromWait(c.wait);
        const int demo = c.wait + 1;
        ASSERT_TRUE(StepUntil([&] { return TutorialStage != demo; }));
        EXPECT_EQ(TutorialStage, demo + 1);
        EXPECT_EQ(TutorialLine, 0);
        EXPECT_EQ(TextClock, 0);
        EXPECT_FALSE(Replaying);
        EXPECT_EQ(Lives, 99);
        // Eight inputs of 16 pixels each: 384 - 128 = 256.
        EXPECT_EQ(Hero.y, StartY - 16 * DemoUpSteps) << "the hero walked as recorded";
        EXPECT_EQ(Hero.x, StartX);
        EXPECT_EQ(Pixel(180, 10), SignColour) << "the story frame";
        EXPECT_EQ(Pixel(90, 90), Black) << "faded to black";

        KeyboardEvent(Enter, true);
        ASSERT_TRUE(StepUntil([] { return TutorialLine == 1; }));
        KeyboardEvent(Enter, false);
        EXPECT_EQ(Pixel(90, 90), GlyphColour(c.firstLetter));
        // Lines are 40 pixels apart, so this is the start of the second line, which must still be
        // empty when the first has just been completed.
        EXPECT_EQ(Pixel(90, 130), Black);
    }
}

TEST_F(TutorialTest, ADemonstrationEndsWhenItsInputsRunOutEvenIfTheLevelIsNotWon) {
    // DemoStep is called directly here, without TutorialStep. These two values are its starting
    // point: the first call then opens the recording and begins the replay.
    Play.state = PlayStart;
    TutorialLine = 0;
    EXPECT_EQ(DemoStep("lesson2.rec"), PlayGoesOn);
    EXPECT_TRUE(Replaying);
    EXPECT_EQ(DemoMapName, "lesson2.map");
    std::int32_t result = PlayGoesOn;
    for (int i = 0; i < 2000 && result == PlayGoesOn; ++i) {
        AdvanceClock(16);
        result = DemoStep("lesson2.rec");
    }
    // PlayWon here means that the demonstration is over. The phase below is still Collecting, so
    // the level itself wasn't won.
    EXPECT_EQ(result, PlayWon);
    EXPECT_EQ(Level.phase, Collecting);
    EXPECT_EQ(DemoIndex, DemoInputs.size());
    EXPECT_FALSE(Replaying);
}

TEST_F(TutorialTest, ARecordingThatCannotBePlayedEndsItsDemonstrationAtOnce) {
    std::vector<std::uint8_t> shortHeader = EncodeRecording("lesson1.map", 5, {});
    // Six bytes are kept, too few for the header. The two rows with a bad map carry inputs, so
    // they can't pass merely by being empty recordings.
    shortHeader.resize(6);
    const struct {
        const char* what;
        bool present;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"missing", false, {}},
        {"cut inside its header", true, shortHeader},
        {"map outside maps/", true, EncodeRecording("../lesson1.map", 5, {InputUp, InputUp})},
        {"map that is not there", true, EncodeRecording("lesson9.map", 5, {InputUp, InputUp})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearHeadlessRecords();
        // Removed for each row, so the missing case really finds nothing and no row plays the file
        // of the one before.
        fs::remove(dir + "maps/lesson1.rec");
        if (c.present) WriteBytes(dir + "maps/lesson1.rec", c.bytes);
        EnterFromWait(216);
        // A single step must take stage 217 to 218, without a message box and without a replay
        // left running.
        Step();
        EXPECT_EQ(TutorialStage, 218);
        EXPECT_FALSE(Replaying);
        EXPECT_EQ(TutorialLine, 0);
        EXPECT_TRUE(MessageBoxesShown().empty());
        EXPECT_EQ(Pixel(180, 10), SignColour);

        // The same start made directly: a recording that can't be played answers PlayWon, just
        // like one that has run out, and so the tutorial moves on.
        TutorialLine = 0;
        EXPECT_EQ(DemoStep("lesson1.rec"), PlayWon);
    }
}

TEST_F(TutorialTest, LessonsAndDemonstrationsAfterABossAttemptPlayAsOrdinaryLevels) {
    for (int wait : {216, 219}) {
        SCOPED_TRACE(wait);
        // Leaves the globals as a boss attempt would, to show that starting a tutorial level
        // resets them.
        BossLevel = BossReached = true;
        BossPhase = 2;
        EnterFromWait(wait);
        // 80 steps of 16 ms, 1280 ms, take the level through its start and fade in to PlayPlaying.
        for (int i = 0; i < 80; ++i)
            Step();
        EXPECT_FALSE(BossLevel);
        EXPECT_FALSE(BossReached);
        EXPECT_EQ(BossPhase, 0);
        EXPECT_EQ(Play.state, PlayPlaying);
        EXPECT_EQ(Level.phase, Collecting) << "a boss level opens its chest at the start";
        EXPECT_EQ(Lives, 99);
        // The demonstration is dropped halfway, so its replay is switched off by hand before the
        // lesson's round.
        Replaying = false;
    }
}

TEST_F(TutorialTest, EscapeDuringADemonstrationOrALessonGoesBackToTheTitle) {
    for (int wait : {216, 219}) {
        SCOPED_TRACE(wait);
        // The first round ends in ModeStart, so the second has to put the mode back before it can
        // step the tutorial.
        GameMode = ModeTutorial;
        EnterFromWait(wait);
        for (int i = 0; i < 80; ++i)
            Step();
        ASSERT_EQ(Play.state, PlayPlaying);
        ASSERT_EQ(GameMode, ModeTutorial);
        Step(Escape);
        EXPECT_EQ(GameMode, ModeStart);
        EXPECT_FALSE(Replaying);
    }
}

TEST_F(TutorialTest, DyingOnALessonShowsTheDeathPageAndTheLevelStartsAgainAfterAKey) {
    EnterFromWait(219);
    ASSERT_TRUE(StepUntil([] { return Play.state == PlayPlaying; }));
    Step();
    // Held across steps until the death page is up, because Step clears presses but leaves held
    // keys down.
    KeyboardEvent(KeyR, true);  // the restart key
    ASSERT_TRUE(StepUntil([] { return TutorialDeathWait; }, 1000));
    KeyboardEvent(KeyR, false);
    EXPECT_EQ(TutorialStage, 220);
    // 999 marks the death page in the same counter that otherwise numbers lines. The level is
    // already reset behind it, with the hero back on his start cell.
    EXPECT_EQ(TutorialLine, 999);
    EXPECT_EQ(Pixel(90, 90), GlyphColour('O'));
    EXPECT_EQ(Pixel(90, 130), GlyphColour('G'));
    EXPECT_EQ(Pixel(180, 10), SignColour);
    EXPECT_EQ(Hero.x, StartX);
    EXPECT_EQ(Hero.y, StartY);
    EXPECT_EQ(Lives, 99);

    // Nothing happens until a key.
    const int frames = PresentedFrameCount();
    for (int i = 0; i < 30; ++i)
        Step();
    // The waiting steps present nothing, so the page stays as it was drawn once.
    EXPECT_EQ(PresentedFrameCount(), frames);
    EXPECT_TRUE(TutorialDeathWait);
    EXPECT_EQ(Pixel(90, 90), GlyphColour('O'));

    // The restart takes two steps: the key's step clears the page and returns to PlayStart with
    // the line at 0, and the next one starts the level and sets the line to 1.
    Step(KeyA);
    EXPECT_FALSE(TutorialDeathWait);
    EXPECT_EQ(TutorialLine, 0);
    EXPECT_EQ(Play.state, PlayStart);
    EXPECT_EQ(Pixel(90, 90), Black);
    Step();
    EXPECT_EQ(TutorialLine, 1);
    EXPECT_EQ(Play.state, PlayFadeIn);
    EXPECT_EQ(Level.heroDying, 0);
    EXPECT_EQ(TutorialStage, 220);
}

TEST_F(TutorialTest,
       FadeToBlackLaysEightLayersOverAtLeastEightHundredMillisecondsAndAnswersTheWindow) {
    FillScreen(0xFFFFFFFF);
    // Queued before the call, since FadeToBlack runs its own loop and must handle events itself:
    // the paint adds one presented frame and the quit sets quitPosted.
    PushWindowEvent(WindowEvent::Paint);
    PushWindowEvent(WindowEvent::Quit);
    const std::uint32_t start = ClockMs();
    const int frames = PresentedFrameCount();
    FadeToBlack();
    EXPECT_GT(ClockMs() - start, 800u);
    EXPECT_LT(ClockMs() - start, 900u);
    EXPECT_EQ(PresentedFrameCount(),
              frames + 9 + 1);  // the layers, the last black one and the repaint
    EXPECT_TRUE(MainLoop.quitPosted);
    // The layers are drawn with a changed tint; it must be back to full white and opaque, or
    // whatever is drawn next would come out dimmed.
    EXPECT_EQ(TintAlpha, 255);
    EXPECT_EQ(Tint, 0xFFFFFFFFu);
    for (int y = 0; y < ScreenHeight; y += 7) {
        for (int x = 0; x < ScreenWidth; x += 7)
            ASSERT_EQ(Pixel(x, y), Black) << x << "," << y;
    }
}

TEST_F(TutorialTest, LeavingReleasesThePageFrameAndStopsAReplay) {
    Replaying = true;
    // Counted just before leaving, so the check depends on the difference of 4 and not on how many
    // textures the game holds otherwise.
    const int loaded = LiveTextureCount();
    LeaveTutorial();
    EXPECT_EQ(LiveTextureCount(), loaded - 4);
    EXPECT_FALSE(Replaying);
}

TEST_F(TutorialTest, TheWholeTutorialRunsThroughEveryStageIntoANewGame) {
    // Steps by hand in the way RunTo does, so that it can note each stage and look at what
    // demonstrations and lessons leave behind.
    std::vector<int> stages;
    KeyboardEvent(Enter, true);
    for (int i = 0; i < 50000 && GameMode == ModeTutorial; ++i) {
        const int stage = TutorialStage;
        // Noted when the stage changes, so a stage lasting many steps appears once, and a skipped
        // or repeated stage breaks the comparison with 0 to 242.
        if (stages.empty() || stages.back() != stage) stages.push_back(stage);
        const bool lesson = IsLessonStage(stage);
        KeyboardEvent(LeftShift, lesson);
        KeyboardEvent(RightShift, lesson);
        Step(IsWaitStage(stage) ? KeyA : 0);
        // The stage was read before the step, so a difference now means that this very step ended
        // the demonstration.
        if (IsDemoStage(stage) && TutorialStage != stage) {
            SCOPED_TRACE(stage);
            EXPECT_EQ(TutorialLine, 0);
            EXPECT_EQ(TextClock, 0);
            EXPECT_FALSE(Replaying);
        }
        if (IsLessonStage(stage) && TutorialStage != stage) {
            SCOPED_TRACE(stage);
            EXPECT_EQ(Pixel(180, 10), SignColour) << "a won lesson leaves the story frame";
            EXPECT_EQ(TutorialLine, 0);
        }
    }
    ASSERT_EQ(GameMode, ModeNewGame);
    EXPECT_EQ(TutorialStage, 243);
    EXPECT_EQ(Play.state, PlayStart);
    std::vector<int> expected;
    // 243 isn't in the list: the step that sets it also changes the mode, which ends the loop
    // before it can be noted.
    for (int s = 0; s <= 242; ++s)
        expected.push_back(s);
    EXPECT_EQ(stages, expected);
    EXPECT_EQ(Pixel(320, 240), Black);
    EXPECT_EQ(Lives, 99);
}

}  // namespace
