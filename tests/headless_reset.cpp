// headless_reset.cpp - the reset of the headless test programs' globals.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "content/player_file.h"
#include "core/options.h"
#include "core/paths.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/sound.h"
#include "shell/game_modes.h"
#include "shell/main_loop.h"
#include "test_support.h"

void ResetHeadlessGame() {
    // A game folder a test cannot write to saves in the user's data folder: never the
    // real one.
    const std::string data = TestWorkRoot() + "/" + std::to_string(::getpid()) + "_user-data";
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    ResetPaths();
    ReleaseAudio();
    SoundOn = true;
    ReleaseGraphics();
    ClearHeadlessRecords();
    SetClock(1000);
    ResetTint();
    ResetKeyboard();
    InitKeyboard();
    ResetMainLoop();
    Options = OptionsRecord{};
    ForgetUnsavedOptions();
    ForgetUnsavedPlayers();
    GameMode = ModeStart;
    LevelPath.clear();
    FullRedraw = false;
    InitGraphics();
}
