// main_loop_test.cpp - the loop on the virtual clock: its period, no catch-up after
// a late step, Turbo, pausing, device loss, window events and the entry sequence.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/options.h"
#include "core/paths.h"
#include "game_tree.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "shell/game_modes.h"
#include "shell/main_loop.h"
#include "shell/window_size.h"
#include "test_support.h"

namespace {

// The step handed to LoopPass is a plain function with no object behind it, so what it records and
// what it should return are kept here; SetUp puts all three back before each test.
std::vector<std::uint32_t> stepTimes;
std::uint32_t stepCost = 0;       // how long the next step takes
// Returning false from a step asks the loop to end.
bool stepResult = true;

bool RecordingStep() {
    // The time is taken before the cost is added, so the list holds when steps began. The cost is
    // then cleared, which makes one step late and not those after it.
    stepTimes.push_back(ClockMs());
    AdvanceClock(stepCost);
    stepCost = 0;
    return stepResult;
}

// Time is virtual, so a test decides exactly when a step falls due: it moves the clock through
// passes or AdvanceClock and then compares the recorded times.
class MainLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetHeadlessGame();
        stepTimes.clear();
        stepCost = 0;
        stepResult = true;
        // The watch starts after the reset has set the clock to 1000, so the first step is due at
        // 1016.
        MainLoop.frameWatch.Start();
    }

    // This relies on passes moving the clock on, 1 ms for an idle one. It stops once the clock
    // reads ms, so a step due at exactly that time has not run yet.
    void RunUntil(std::uint32_t ms) {
        while (ClockMs() < ms) ASSERT_TRUE(LoopPass(RecordingStep));
    }
};

TEST_F(MainLoopTest, StepsComeEverySixteenMilliseconds) {
    // The extra 1 ms lets the pass at 1080 run, and with it the fifth step.
    RunUntil(1000 + 16 * 5 + 1);
    EXPECT_EQ(stepTimes, (std::vector<std::uint32_t>{1016, 1032, 1048, 1064, 1080}));
}

TEST_F(MainLoopTest, ALateStepIsFollowedAtTheNextIdlePassWithoutCatchingUp) {
    RunUntil(1017);
    ASSERT_EQ(stepTimes, std::vector<std::uint32_t>{1016});
    stepCost = 40;  // the step at 1032 takes 40 ms
    // The clock stops at 1032 with the step due but not run, so the next single pass is the slow
    // one.
    RunUntil(1032);
    ASSERT_TRUE(LoopPass(RecordingStep));
    ASSERT_EQ(ClockMs(), 1073u);  // 40 ms of work and the pass's 1 ms sleep
    RunUntil(1120);
    // The step at 1073 comes 41 ms after the last, and the following one 16 ms later at 1089.
    // Those missed at 1048 and 1064 are not made up.
    EXPECT_EQ(stepTimes, (std::vector<std::uint32_t>{1016, 1032, 1073, 1089, 1105}));
}

TEST_F(MainLoopTest, TurboShortensThePeriodInPlayOnly) {
    const struct {
        std::uint32_t speed;
        std::int32_t mode;
        std::uint32_t period;
    } cases[] = {
        {0, ModeTitle, 16}, {1, ModeTitle, 16}, {1, ModeTutorial, 16}, {0, ModePlay, 16}, {1, ModePlay, 11},
    };
    // The shorter period needs both the option and ModePlay; either one alone leaves it at 16.
    for (const auto& c : cases) {
        Options.speed = c.speed;
        GameMode = c.mode;
        EXPECT_EQ(FramePeriodMs(), c.period) << c.speed << " " << c.mode;
    }
    Options.speed = 1;
    GameMode = ModePlay;
    stepTimes.clear();
    RunUntil(1000 + 11 * 3 + 1);
    EXPECT_EQ(stepTimes, (std::vector<std::uint32_t>{1011, 1022, 1033}));
}

TEST_F(MainLoopTest, QuitFromTheWindowOrTheStepEndsTheLoopAfterOneMorePass) {
    PushWindowEvent(WindowEvent::Quit);
    EXPECT_TRUE(LoopPass(RecordingStep));
    EXPECT_FALSE(LoopPass(RecordingStep));
    EXPECT_TRUE(stepTimes.empty());

    // The first quit would still end the loop, so its state is reset before the second way of
    // quitting is tried.
    ResetMainLoop();
    MainLoop.frameWatch.Start();
    stepResult = false;
    // The watch started again after the quit passes, so a step may not be due by 1016. The loop
    // below goes on until one has run, and the pass after that one returns false.
    RunUntil(1000 + 16);
    while (stepTimes.empty()) ASSERT_TRUE(LoopPass(RecordingStep));
    EXPECT_FALSE(LoopPass(RecordingStep));
    EXPECT_EQ(stepTimes.size(), 1u);
}

TEST_F(MainLoopTest, TheFullScreenWindowPausesWhileInactiveTheFramedOneDoesNot) {
    for (bool fullScreen : {true, false}) {
        SCOPED_TRACE(fullScreen);
        ResetMainLoop();
        FullScreenActive = fullScreen;
        MainLoop.frameWatch.Start();
        stepTimes.clear();
        PushWindowEvent(WindowEvent::Deactivated);
        // The clock runs on between the two cases, so times are measured from here. 100 ms is more
        // than six periods, enough to see steps in the framed window.
        const std::uint32_t start = ClockMs();
        RunUntil(start + 100);
        EXPECT_EQ(Paused, fullScreen);
        EXPECT_EQ(stepTimes.empty(), fullScreen);
        PushWindowEvent(WindowEvent::Activated);
        RunUntil(start + 200);
        EXPECT_FALSE(Paused);
        EXPECT_FALSE(stepTimes.empty());
    }
}

TEST_F(MainLoopTest, ALostDeviceStopsStepsAndAResetRedrawsEverything) {
    SetHeadlessDeviceState(DeviceLost);
    ASSERT_TRUE(LoopPass(RecordingStep));
    EXPECT_EQ(ClockMs(), 1101u);  // 100 ms for the lost pass, 1 ms idle
    RunUntil(1500);
    EXPECT_TRUE(stepTimes.empty());
    EXPECT_FALSE(FullRedraw);

    SetHeadlessDeviceState(DeviceNotReset);
    ASSERT_TRUE(LoopPass(RecordingStep));
    EXPECT_TRUE(FullRedraw);
    EXPECT_EQ(TestCooperativeLevel(), DeviceOk);
    // A step was long overdue by 1500, so the pass that resets the device also runs it.
    EXPECT_EQ(stepTimes.size(), 1u);  // the reset pass is not lost
}

TEST_F(MainLoopTest, PaintAndResizePresentTheLastPictureAgain) {
    // No step is due in the two passes below and RecordingStep presents nothing, so the two new
    // frames come from the window events.
    const int before = PresentedFrameCount();
    PushWindowEvent(WindowEvent::Paint);
    PushWindowEvent(WindowEvent::Resized);
    ASSERT_TRUE(LoopPass(RecordingStep));
    ASSERT_TRUE(LoopPass(RecordingStep));
    EXPECT_EQ(PresentedFrameCount(), before + 2);
}

// The first call changes the mode; a second one sets the same mode again, which must not count as
// a change.
bool SwitchToOptions() {
    GameMode = ModeOptions;
    return true;
}

TEST_F(MainLoopTest, APressWaitingWhenTheModeChangesIsDropped) {
    KeyboardEvent(16, true);
    // This makes a step due at once, so a single pass runs it.
    AdvanceClock(16);
    ASSERT_TRUE(LoopPass(SwitchToOptions));
    EXPECT_EQ(ReadKeyPress(), 0);

    KeyboardEvent(30, true);
    AdvanceClock(16);
    ASSERT_TRUE(LoopPass(SwitchToOptions));  // same mode: the press stays
    EXPECT_EQ(ReadKeyPress(), 30);
}

TEST_F(MainLoopTest, AltEnterSwitchesTheFormAtOnceAndKeepsItForTheNextStart) {
    const std::string dir = MakeWorkDir("alt_enter");
    // The switch saves options.cfg, so the program directory must be the test's own folder before
    // the first event.
    SetProgramDirectory(dir);
    Options.fullScreen = 0;
    for (const bool full : {true, false}) {
        SCOPED_TRACE(full);
        PushWindowEvent(WindowEvent::ToggleFullScreen);
        ASSERT_TRUE(LoopPass(RecordingStep));
        EXPECT_EQ(FullScreenActive, full);
        EXPECT_EQ(HeadlessWindowFullScreen(), full);
        EXPECT_EQ(Options.fullScreen, full ? 1 : 0);
        const std::vector<std::uint8_t> saved = ReadBytes(dir + "options.cfg");
        ASSERT_EQ(saved.size(), OptionsFileSize);
        // Byte 12 of the file holds the full-screen option.
        EXPECT_EQ(saved[12], full ? 1 : 0);
    }
    // Switched to full screen, losing the focus pauses the game as a full-screen start does.
    PushWindowEvent(WindowEvent::ToggleFullScreen);
    // The loop above ended in the framed window, so the toggle just pushed leads to full screen,
    // and this event then finds it there.
    PushWindowEvent(WindowEvent::Deactivated);
    ASSERT_TRUE(LoopPass(RecordingStep));
    ASSERT_TRUE(LoopPass(RecordingStep));
    EXPECT_TRUE(Paused);
}

TEST_F(MainLoopTest, TheWindowOpensAtTheRememberedSizeAndRemembersANewOne) {
    const std::string dir = MakeWorkDir("window_cfg");
    WriteGameTree(dir);
    SetProgramDirectory(dir);
    std::vector<std::uint8_t> options(OptionsFileSize, 0);
    options[0] = 2;
    options[8] = 3;
    WriteBytes(dir + "options.cfg", options);
    WriteBytes(dir + "window.cfg", {'1', '0', '0', '0', ' ', '7', '0', '0', '\n'});
    ReleaseGraphics();
    // RunGame does not return until its loop ends, so the quit has to be waiting before the call.
    PushWindowEvent(WindowEvent::Quit);
    EXPECT_EQ(RunGame(), 0);
    EXPECT_EQ(FramedWindowSize(), (WindowSize{1000, 700}));
    // The file written above, "1000 700" and a newline, is 9 bytes long.
    EXPECT_EQ(ReadBytes(dir + "window.cfg").size(), 9u);  // not resized: not written

    ResetHeadlessGame();
    // The reset also resets the paths, so the directory is set again; the files in it are still
    // there for the second run.
    SetProgramDirectory(dir);
    ReleaseGraphics();
    PushWindowResize({1300, 1000});
    PushWindowEvent(WindowEvent::Quit);
    EXPECT_EQ(RunGame(), 0);
    EXPECT_EQ(LoadWindowSize(), (WindowSize{1300, 1000}));
    EXPECT_EQ(ReadBytes(dir + "options.cfg"), options);
}

TEST_F(MainLoopTest, AGameThatCannotStartEndsWithAFailureNamingTheFile) {
    const std::string dir = MakeWorkDir("entry_fails");
    WriteGameTree(dir);
    SetProgramDirectory(dir);
    // One missing picture is enough to make loading fail, and the rest of the tree stays complete
    // so that the error can name this file.
    std::filesystem::remove(dir + "gfx/hammer.png");
    ReleaseGraphics();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunGame(), 1);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("Could not load " + dir + "gfx/hammer.png"), std::string::npos) << said;
    ASSERT_EQ(MessageBoxesShown().size(), 1u);
    EXPECT_EQ(MessageBoxesShown()[0].text, "An error occurred while trying to load the graphics!");
    // Pictures loaded before the failure must be released as well.
    EXPECT_EQ(LiveTextureCount(), 0);
}

TEST_F(MainLoopTest, TheEntrySequenceRunsToAQuitAndReleasesEverything) {
    const std::string dir = MakeWorkDir("entry");
    WriteGameTree(dir);
    SetProgramDirectory(dir);
    // Byte 12 stays 0, so the game opens in the framed window.
    std::vector<std::uint8_t> options(OptionsFileSize, 0);
    options[0] = 2;  // no sound
    options[8] = 3;  // lives
    WriteBytes(dir + "options.cfg", options);
    ReleaseGraphics();
    PushWindowEvent(WindowEvent::Quit);
    EXPECT_EQ(RunGame(), 0);
    EXPECT_EQ(Lives, 3);
    EXPECT_FALSE(FullScreenActive);
    EXPECT_FALSE(BeginFrame());  // graphics released
    EXPECT_EQ(LiveTextureCount(), 0);
    EXPECT_TRUE(MessageBoxesShown().empty());
    // A run that changes no option must leave the file as it was, byte for byte.
    EXPECT_EQ(ReadBytes(dir + "options.cfg"), options);
}

}  // namespace
