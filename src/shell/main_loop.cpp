// main_loop.cpp - the entry sequence and the message loop of the game.
#include "shell/main_loop.h"

#include <cstdio>
#include <string>

#include "content/player_file.h"
#include "core/options.h"
#include "core/paths.h"
#include "platform/gamepad.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "shell/game_modes.h"
#include "shell/gamepad_layout.h"
#include "shell/start_up.h"
#include "shell/window_size.h"
#include "ui/message_page.h"

// Runs the program from options to exit status. RunGame opens the window and repeats LoopPass,
// which either handles one window event or lets IdlePass run a step when the frame period has
// passed. A quit event and a step that returns false both set MainLoop.quitPosted, and the next
// LoopPass ends the loop.
bool Paused = false;
bool FullScreenActive = false;
MainLoopState MainLoop;

namespace {

constexpr int SpaceKey = 57;

void HandleWindowEvent(WindowEvent event) {
    switch (event) {
        case WindowEvent::Quit:
            MainLoop.quitPosted = true;
            break;
        case WindowEvent::Paint:
        case WindowEvent::Resized:
            // The back buffer still holds the last step's picture: show it again.
            if (BeginFrame()) EndFrame();
            break;
        case WindowEvent::Activated:
            if (FullScreenActive) ShowMouseCursor(false);
            Paused = false;
            break;
        case WindowEvent::Deactivated:
            if (FullScreenActive) {
                ShowMouseCursor(true);
                Paused = true;
                MinimiseWindow();
            }
            break;
        case WindowEvent::ToggleFullScreen:
            // Alt+Enter switches the form at once, and the next start opens in it.
            FullScreenActive = !FullScreenActive;
            SetWindowFullScreen(FullScreenActive);
            ShowMouseCursor(!FullScreenActive);
            Paused = false;
            Options.fullScreen = FullScreenActive ? 1 : 0;
            SaveOptions();
            break;
        case WindowEvent::RenderReset:
        case WindowEvent::None:
            break;
    }
}

void IdlePass(StepFunction step) {
    bool lost = false;
    const std::int32_t device = TestCooperativeLevel();
    if (device == DeviceLost) {
        lost = true;
        SleepMs(100);
    } else if (device == DeviceNotReset) {
        FullRedraw = true;
        ResetDevice();
    }
    if (!Paused && !lost) {
        ++MainLoop.passCount;
        const std::uint32_t elapsed = MainLoop.frameWatch.ElapsedMs();
        if (KeyState[SpaceKey] != 0) {
            char line[64];
            std::snprintf(line, sizeof line, "te=%d, f=%d\n",
                          static_cast<int>(MainLoop.programWatch.ElapsedMs()), MainLoop.passCount);
            DebugTrace(line);
        }
        if (elapsed >= FramePeriodMs()) {
            MainLoop.frameWatch.Start();
            const std::int32_t modeBefore = GameMode;
            if (!step()) MainLoop.quitPosted = true;
            // A press made for one screen never answers the next one.
            if (GameMode != modeBefore) ClearKeyPresses();
            UpdateGamepadLayout();
        }
    }
    SleepMs(1);
}

}  // namespace

// May run inside a step. A quit taken here is only noted in quitPosted, so the step still finishes
// before the loop ends.
void PumpWindowEvents() {
    for (WindowEvent event = PollWindowEvent(); event != WindowEvent::None; event = PollWindowEvent()) {
        HandleWindowEvent(event);
    }
}

void ResetMainLoop() {
    Paused = false;
    FullScreenActive = false;
    MainLoop = MainLoopState{};
}

std::uint32_t FramePeriodMs() { return Options.speed != 0 && GameMode == ModePlay ? 11 : 16; }

bool LoopPass(StepFunction step) {
    if (MainLoop.quitPosted) return false;
    const WindowEvent event = PollWindowEvent();
    if (event != WindowEvent::None) {
        HandleWindowEvent(event);
        return true;
    }
    IdlePass(step);
    return true;
}

int RunGame() {
    LoadOptions();
    FullScreenActive = Options.fullScreen != 0;
    SetBoxPainter(DrawMessagePage);
    CreateMainWindow(FullScreenActive, LoadWindowSize());
    SetWindowIcon(FullPath("gfx/icon.png"));
    // The player's own mappings lie with the saves.
    OpenGamepads(SavedFilePath("gamecontrollerdb.txt"));
    UpdateGamepadLayout();
    MainLoop.programWatch.Start();
    MainLoop.passCount = 0;
    const bool started = StartUp();
    if (started) {
        MainLoop.frameWatch.Start();
        while (LoopPass(ModeStep)) {
        }
        // What a failed save kept in memory gets one more try while the player can
        // still be told.
        if (OptionsUnsaved()) SaveOptions();
        if (PlayersUnsaved()) SavePlayers();
    }
    if (FramedWindowResized()) SaveWindowSize(FramedWindowSize());
    ReleaseScreenImages();
    ShutDown();
    ReleaseGamepads();
    DestroyMainWindow();
    if (LiveTextureCount() != 0) {
        std::fprintf(stderr, "%d images were still loaded at exit\n", LiveTextureCount());
        return 1;
    }
    // A game that could not start for want of its content has failed.
    return started ? 0 : 1;
}
